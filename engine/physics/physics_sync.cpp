// Keeping the Bullet world up with the scene: transforms, layers and flags changed by game code.

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void PhysicsSystem::Impl::Sync(SyncMode mode) {
  const bool nothingPending = pendingColliders.empty();
  BuildPending();
  // Queries between moves (a volley of casts in one frame) need not re-read every transform.
  if (mode == SyncMode::Query && nothingPending && Transform::physicsChangeCount() == syncedChangeCount &&
      std::none_of(bodies.begin(), bodies.end(), [](const auto& b) { return b->dirty; })) {
    return;
  }
  const bool full = mode == SyncMode::BeforeStep;
  for (size_t i = 0; mode != SyncMode::AfterStep && i < bodies.size(); ++i) {
    PhysicsBodyRecord& b = *bodies[i];
    if (b.dirty || (full && ConfigurationChanged(b))) SetUp(b);
    const Transform& t = *b.transform;
    const Matrix4& m = t.localToWorldMatrix();
    bool moved = false;
    if (m != b.lastMatrix) {
      b.lastMatrix = m;
      b.body->setWorldTransform(Pose(t));
      if (!b.kinematic) {
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->activate(true);
      }
      moved = true;
    }
    // Solid colliders on objects below the body that moved relative to it.
    for (size_t k = 0; full && k < b.solids.size(); ++k) {
      PhysicsColliderRecord& r = *b.solids[k];
      if (r.transform == &t) continue;
      const Matrix4 relative = glm::inverse(m) * r.transform->localToWorldMatrix();
      if (Near(relative, r.lastMatrix)) continue;
      r.lastMatrix = relative;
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
      if (r.trigger != c.isTrigger || r.movesAsBody != c.movesAsBody || r.layer != ClampLayer(c.gameObject().layer())) {
        scratchRecords.push_back(&r);
        continue;
      }
    }
    if (!r.object || (mode == SyncMode::AfterStep && !r.body)) continue;
    const Matrix4& m = r.transform->localToWorldMatrix();
    if (m == r.lastMatrix) continue;
    r.lastMatrix = m;
    r.object->setWorldTransform(Pose(*r.transform) * r.centerOffset);
    world.updateSingleAabb(r.object.get());
  }
  for (PhysicsColliderRecord* r : scratchRecords) Reinsert(*r);
  syncedChangeCount = Transform::physicsChangeCount();
}

void PhysicsSystem::Impl::WriteBack() {
  for (auto& bp : bodies) {
    PhysicsBodyRecord& b = *bp;
    if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rigidbody->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.lastMatrix = t.localToWorldMatrix();
  }
}

}  // namespace engine
