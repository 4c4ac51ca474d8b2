// The Bullet world of one engine world, and how its objects lead back to our colliders.

#include "engine/physics/bullet_world.h"

namespace engine {

// Every layer starts out colliding with every other, as all bits of each row are set. childProbe
// is marked as a collider object so that Resolve reads its user pointer as a collider record.
PhysicsSystem::Impl::Impl() {
  layerMatrix.fill(~0u);
  pairFilter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(btVector3(0, Physics::kGravity, 0));
  queryObject.setUserIndex(kQueryObject);
  childProbe.setUserIndex(kColliderObject);
  queryBox.setMargin(0);
}

PhysicsSystem::Impl::~Impl() {
  // Bullet objects go before the records that own their shapes.
  for (auto& b : bodies) {
    // The records are declared after the world and so are destroyed before it; anything still
    // registered would leave the world with dangling pointers.
    if (b->inWorld) world.removeRigidBody(b->body.get());
  }
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
  }
}

// Child i of a compound is solids[i]. An unknown or out-of-range index falls back to the first
// solid: with three solids, 2 gives solids[2], but -1 and 5 give solids[0]. Query objects and
// bodies without solids give null.
PhysicsColliderRecord* PhysicsSystem::Impl::Resolve(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<PhysicsColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  auto* body = static_cast<PhysicsBodyRecord*>(object->getUserPointer());
  if (body->solids.empty()) return nullptr;
  const size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < body->solids.size() ? static_cast<size_t>(childIndex) : 0;
  return body->solids[i];
}

int PhysicsSystem::Impl::ChildIndex(const btCollisionObjectWrapper* w) {
  while (w->m_parent && w->m_parent->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) w = w->m_parent;
  // The climb ends at the wrapper directly below the compound, whose index is the child's, even
  // when it began at a mesh triangle. Without a compound above, the result is -1.
  return w->m_parent ? w->m_index : -1;
}

bool PhysicsSystem::Impl::PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
  struct Info {
    uint64_t body = 0;
    int layer = 0;
    bool moving = false, dynamic = false, trigger = false, solid = true;
  };
  auto describe = [](const btCollisionObject* o) {
    Info info;
    if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<const PhysicsBodyRecord*>(o->getUserPointer());
      info.body = b->id;
      info.layer = b->layer;
      info.moving = true;
      info.dynamic = !b->kinematic;
      // A body without solids has nothing to touch with; its triggers pair through their own
      // objects.
      info.solid = !b->solids.empty();
    } else if (o->getUserIndex() == kColliderObject) {
      auto* c = static_cast<const PhysicsColliderRecord*>(o->getUserPointer());
      info.body = c->body ? c->body->id : 0;
      info.layer = c->layer;
      info.moving = c->body != nullptr || c->movesAsBody;
      info.trigger = c->trigger;
    } else {
      info.solid = false;
    }
    return info;
  };
  const Info a = describe(o0), b = describe(o1);
  if (!a.solid || !b.solid) return false;
  // Id 0 means no body, and real ids start at 1, so two static colliders are not mistaken for
  // parts of one body.
  if (a.body && a.body == b.body) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  // A trigger needs only a moving partner, so a kinematic body sets it off, yet that same body
  // against a static wall makes no pair below.
  if (a.trigger || b.trigger) return a.moving || b.moving;
  return a.dynamic || b.dynamic;
}

bool PhysicsSystem::Impl::Accepts(const PhysicsColliderRecord* r, int mask, QueryTriggers triggers) {
  // Mask 5 has bits 0 and 2 set, so it admits layer 2 but not layer 1. A collider marked for
  // destruction is refused even while its record remains.
  return r && ((mask >> r->layer) & 1) && !(r->trigger && triggers == QueryTriggers::Ignore) && Alive(r->collider);
}

}  // namespace engine
