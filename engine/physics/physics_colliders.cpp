// Colliders entering and leaving the physics world, and moving between bodies.

#include "engine/physics/bullet_world.h"
#include <typeinfo>

namespace engine {

// Climbs from the collider's own object to the root and returns the nearest body that is in the
// physics world. A Rigidbody without a record is passed over, not treated as the end of the
// search. Null means the collider stands on its own.
PhysicsBodyRecord* PhysicsSystem::Impl::FindBody(const Collider& c, const PhysicsBodyRecord* except) {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->record_ && rb->record_ != except) return rb->record_;
  }
  return nullptr;
}

// A solid collider with a body becomes a child of that body's compound and has no collision object
// of its own. Triggers and colliders without a body get a separate object in the world. The record
// must be detached beforehand and its shape built.
void PhysicsSystem::Impl::Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* body) {
  r.body = body;
  r.lastMatrix = r.collider->transform().localToWorldMatrix();
  if (body && !r.trigger) {
    // For a solid the matrix is kept relative to the body, so the body's own motion leaves it
    // unchanged.
    r.lastMatrix = glm::inverse(body->rigidbody->transform().localToWorldMatrix()) * r.lastMatrix;
    // The list and the compound both append, so solids[i] and child shape i stay the same
    // collider. OverlapSolids and Detach rely on this.
    r.childIndex = static_cast<int>(body->solids.size());
    body->solids.push_back(&r);
    body->compound->addChildShape(ChildPose(r), r.shape.get());
    // The new child changes the compound's bounds and inertia, which SetUp works out again.
    body->dirty = true;
    return;
  }
  if (r.idleObject) {
    // Rebuilt in place so that flags and activation state from its last use do not linger.
    r.idleObject->~btCollisionObject();
    new (r.idleObject.get()) btCollisionObject();
    r.object = std::move(r.idleObject);
  } else {
    r.object = std::make_unique<btCollisionObject>();
  }
  r.object->setCollisionShape(r.shape.get());
  r.object->setUserIndex(kColliderObject);
  r.object->setUserPointer(&r);
  // What can move is kinematic, the rest static. A trigger on a body also comes here and is placed
  // by its transform rather than by the solver.
  int flags = body || r.movesAsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  if (body || r.movesAsBody) r.object->setActivationState(DISABLE_DEACTIVATION);
  r.object->setWorldTransform(Pose(r.collider->transform()) * r.centerOffset);
  world.addCollisionObject(r.object.get(), kAllGroups, kAllGroups);
  if (body) body->triggers.push_back(&r);
}

// Undoes Attach and leaves the record with no body and no child index, ready for another Attach or
// for the spare list.
void PhysicsSystem::Impl::Detach(PhysicsColliderRecord& r) {
  if (PhysicsBodyRecord* body = r.body) {
    if (r.childIndex >= 0) {
      // The compound moves its last child into the freed slot; the list follows suit.
      const auto i = static_cast<size_t>(r.childIndex);
      // With solids A, B, C, detaching A puts C in slot 0 and leaves C, B; C's childIndex then
      // becomes 0.
      body->compound->removeChildShapeByIndex(r.childIndex);
      body->solids[i] = body->solids.back();
      body->solids[i]->childIndex = r.childIndex;
      body->solids.pop_back();
      body->dirty = true;
    } else {
      auto& list = body->triggers;
      list.erase(std::remove(list.begin(), list.end(), &r), list.end());
    }
  }
  if (r.object) {
    world.removeCollisionObject(r.object.get());
    // Kept for the next Attach, which saves an allocation whenever a collider changes body.
    r.idleObject = std::move(r.object);
  }
  r.body = nullptr;
  r.childIndex = -1;
}

std::unique_ptr<PhysicsColliderRecord> PhysicsSystem::Impl::NewColliderRecord(const Collider& c) {
  if (spareColliders.empty()) return std::make_unique<PhysicsColliderRecord>();
  // Looks from the back for a record that last served the same collider type, since its old shape
  // is likely of the kind BuildShape needs. Failing that, the last spare is taken.
  auto suits = std::find_if(spareColliders.rbegin(), spareColliders.rend(),
                            [&](const auto& r) { return *r->kind == typeid(c); });
  if (suits == spareColliders.rend()) suits = spareColliders.rbegin();
  std::unique_ptr<PhysicsColliderRecord> r = std::move(*suits);
  *suits = std::move(spareColliders.back());
  spareColliders.pop_back();
  std::unique_ptr<btTriangleMesh> mesh = std::move(r->mesh);  // a mesh shape may point at it
  std::unique_ptr<btCollisionShape> shape = std::move(r->shape);
  std::unique_ptr<btCollisionObject> idleObject = std::move(r->idleObject);
  *r = PhysicsColliderRecord{};
  r->mesh = std::move(mesh);
  r->shape = std::move(shape);
  r->idleObject = std::move(idleObject);
  return r;
}

// Only registers the collider. Its shape, layer and trigger flag are read in BuildPending, so
// fields set after it was added still count.
void PhysicsSystem::Impl::AddCollider(Collider& c, PhysicsSystem* owner) {
  std::unique_ptr<PhysicsColliderRecord> r = NewColliderRecord(c);
  r->kind = &typeid(c);
  r->collider = &c;
  r->transform = &c.transform();
  c.transform().AddPhysicsWatcher(1);
  r->id = nextId++;
  r->index = colliders.size();
  c.record_ = r.get();
  c.system_ = owner;
  pendingColliders.push_back(r.get());
  colliders.push_back(std::move(r));
}

void PhysicsSystem::Impl::BuildPending() {
  for (size_t i = 0; i < pendingColliders.size(); ++i) {
    PhysicsColliderRecord& r = *pendingColliders[i];
    Collider& c = *r.collider;
    r.layer = ClampLayer(c.gameObject().layer());
    r.trigger = c.isTrigger;
    r.movesAsBody = c.movesAsBody;
    if (!BuildShape(r)) {
      RemoveCollider(c);  // takes it off the pending list too
      // The removal moved the next record into this slot. At i = 0 the unsigned index wraps around
      // and the loop's ++i brings it back to 0.
      --i;
      continue;
    }
    r.pending = false;
    Attach(r, FindBody(c, nullptr));
  }
  pendingColliders.clear();
}

// Accepts a collider that is pending, attached or not registered at all. The record goes to the
// spare list with its shape and idle object, and the last collider takes its index.
void PhysicsSystem::Impl::RemoveCollider(Collider& c) {
  PhysicsColliderRecord* r = c.record_;
  if (!r) return;
  if (r->pending) pendingColliders.erase(std::remove(pendingColliders.begin(), pendingColliders.end(), r), pendingColliders.end());
  Detach(*r);
  c.transform().AddPhysicsWatcher(-1);
  c.record_ = nullptr;
  c.system_ = nullptr;
  const size_t i = r->index;
  spareColliders.push_back(std::move(colliders[i]));
  if (i + 1 < colliders.size()) {
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
}

// Takes up a changed layer, trigger flag, movesAsBody or parent body by detaching and attaching
// again. The shape and centre offset stay as they were built.
void PhysicsSystem::Impl::Reinsert(PhysicsColliderRecord& r) {
  Detach(r);
  r.layer = ClampLayer(r.collider->gameObject().layer());
  r.trigger = r.collider->isTrigger;
  r.movesAsBody = r.collider->movesAsBody;
  Attach(r, FindBody(*r.collider, nullptr));
}

}  // namespace engine
