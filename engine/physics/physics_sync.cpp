// Keeping the Bullet world up with the scene: transforms, layers and flags changed by game code.

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// The mode decides how much is read. BeforeStep compares everything, configuration included. Query
// skips the comparisons of settings and child poses. AfterStep leaves the bodies alone and only
// carries along colliders that have both their own object and a body.
void PhysicsSystem::Impl::Sync(SyncMode mode) {
  // Taken before BuildPending runs, so a query that found colliders waiting still makes the longer
  // pass below.
  const bool nothingPending = pendingColliders.empty();
  BuildPending();
  // Queries between moves (a volley of casts in one frame) need not re-read every transform, nor
  // any but the few that moved since the last read.
  if (mode == SyncMode::Query && nothingPending &&
      std::none_of(bodies.begin(), bodies.end(), [](const auto& b) { return b->dirty; })) {
    if (Transform::physicsChangeCount() != syncedChangeCount) SyncMoved();
    return;
  }
  const bool full = mode == SyncMode::BeforeStep;
  for (size_t i = 0; mode != SyncMode::AfterStep && i < bodies.size(); ++i) {
    PhysicsBodyRecord& b = *bodies[i];
    if (b.dirty || (full && ConfigurationChanged(b))) SetUp(b);
    const Transform& t = *b.transform;
    const Matrix4& m = t.localToWorldMatrix();
    bool moved = SyncBodyPose(b);
    // Solid colliders on objects below the body that moved relative to it.
    for (size_t k = 0; full && k < b.solids.size(); ++k) {
      PhysicsColliderRecord& r = *b.solids[k];
      if (r.transform == &t) continue;
      // The child's pose in the body's space, which stays the same while both move together: body
      // at x 10 and child at 12 give 2, and so do 15 and 17. Near allows for the rounding of the
      // inverse. For these records lastMatrix holds this relative matrix, while SyncColliderPose
      // keeps a world matrix there.
      const Matrix4 relative = glm::inverse(m) * r.transform->localToWorldMatrix();
      if (Near(relative, r.lastMatrix)) continue;
      r.lastMatrix = relative;
      // k serves as the index into both solids and the compound's children, so the two must stay
      // in the same order.
      b.compound->updateChildTransform(static_cast<int>(k), ChildPose(r), true);
      moved = true;
    }
    if (moved && b.inWorld) world.updateSingleAabb(b.body.get());
  }
  scratchRecords.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    PhysicsColliderRecord& r = *colliders[i];
    if (full) {
      const Collider& c = *r.collider;
      // Changed records are set aside and reinserted only after the walk over colliders has ended.
      if (r.trigger != c.isTrigger || r.movesAsBody != c.movesAsBody || r.layer != ClampLayer(c.gameObject().layer())) {
        scratchRecords.push_back(&r);
        continue;
      }
    }
    if (!r.object || (mode == SyncMode::AfterStep && !r.body)) continue;
    SyncColliderPose(r);
  }
  for (PhysicsColliderRecord* r : scratchRecords) Reinsert(*r);
  syncedChangeCount = Transform::physicsChangeCount();
  // Every transform was read; after a step only those riding on bodies were, and the rest of the
  // list still waits for the next read.
  if (mode != SyncMode::AfterStep && scene) scene->ClearPhysicsMoves();
}

// Returns true when the transform differs from the last one seen; the caller must then update the
// body's bounds.
bool PhysicsSystem::Impl::SyncBodyPose(PhysicsBodyRecord& b) {
  const Transform& t = *b.transform;
  const Matrix4& m = t.localToWorldMatrix();
  if (m == b.lastMatrix) return false;
  b.lastMatrix = m;
  b.body->setWorldTransform(Pose(t));
  // A dynamic body teleports, so its interpolation pose must jump too, and it must wake to react
  // to its new place. A kinematic body keeps the old interpolation pose, from which Bullet works
  // out its velocity: 0.1 units in a 0.02 s step is 5 units per second.
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->activate(true);
  }
  return true;
}

void PhysicsSystem::Impl::SyncColliderPose(PhysicsColliderRecord& r) {
  const Matrix4& m = r.transform->localToWorldMatrix();
  if (m == r.lastMatrix) return;
  r.lastMatrix = m;
  // The offset is multiplied on the right, so it turns with the collider.
  r.object->setWorldTransform(Pose(*r.transform) * r.centerOffset);
  world.updateSingleAabb(r.object.get());
}

// The short path for queries. A transform listed twice does no harm, since the second visit finds
// lastMatrix already equal.
void PhysicsSystem::Impl::SyncMoved() {
  if (!scene) return;
  scratchBodies.clear();
  scratchRecords.clear();
  for (Transform* t : scene->physicsMoves()) {
    for (const auto& component : t->gameObject().components()) {
      if (auto* rb = detail::ComponentAs<Rigidbody>(component.get()); rb && rb->record_ && rb->system_) {
        scratchBodies.push_back(rb->record_);
      } else if (auto* c = detail::ComponentAs<Collider>(component.get()); c && c->record_ && c->system_) {
        if (c->record_->object) scratchRecords.push_back(c->record_);
      }
    }
  }
  // Sorting makes the update order independent of the order in which game code moved things.
  auto byPlace = [](const auto* a, const auto* b) { return a->index < b->index; };
  std::sort(scratchBodies.begin(), scratchBodies.end(), byPlace);
  std::sort(scratchRecords.begin(), scratchRecords.end(), byPlace);
  for (PhysicsBodyRecord* b : scratchBodies) {
    if (SyncBodyPose(*b) && b->inWorld) world.updateSingleAabb(b->body.get());
  }
  for (PhysicsColliderRecord* r : scratchRecords) SyncColliderPose(*r);
  scratchRecords.clear();
  syncedChangeCount = Transform::physicsChangeCount();
  scene->ClearPhysicsMoves();
}

void PhysicsSystem::Impl::WriteBack() {
  for (auto& bp : bodies) {
    PhysicsBodyRecord& b = *bp;
    if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rigidbody->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Read back from the transform, not from Bullet, so that the exact comparison in SyncBodyPose
    // matches. Otherwise rounding would look like a move by game code and wake the body again.
    b.lastMatrix = t.localToWorldMatrix();
  }
}

}  // namespace engine
