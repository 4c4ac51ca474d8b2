// The physics system's face to the engine: each call brings the Bullet world up to date where it
// needs to, then hands over to the part of the world that does the work (bullet_world.h).

#include "engine/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "engine/physics/bullet_query_callbacks.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_memory.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// --- PhysicsSystem -----------------------------------------------------------------------------

// The recycler is in place before the first Bullet object is made.
PhysicsSystem::PhysicsSystem() : impl_((UseRecycledPhysicsMemory(), std::make_unique<Impl>())) {}

// The components' pointers are cleared while the records still exist, since those records are the
// way to reach them. The recycled memory is released last, after the Bullet objects have given
// their blocks back.
PhysicsSystem::~PhysicsSystem() {
  // Components that outlive the world's physics (none should) forget it.
  for (auto& c : impl_->colliders) {
    c->collider->record_ = nullptr;
    c->collider->system_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->rigidbody->record_ = nullptr;
    b->rigidbody->system_ = nullptr;
  }
  // A world's worth of blocks goes back to the heap, so the next world is laid out packed.
  impl_.reset();
  ReleaseRecycledPhysicsMemory();
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
  if (auto* s = world.system<PhysicsSystem>()) return *s;
  PhysicsSystem* physics = world.AddSystem(std::make_unique<PhysicsSystem>());
  // Until scene is set, Sync and SyncMoved cannot reach the world's list of moved transforms.
  physics->impl_->scene = &world;
  for (const auto& [a, b] : world.project().ignoredLayerCollisions) physics->IgnoreLayerCollision(a, b, true);
  return *physics;
}

// A zero, negative or NaN dt takes no step.
void PhysicsSystem::FixedStep(float dt) {
  if (dt > 0) impl_->Step(dt);
}

// Uses the fullest mode, so changed layers, trigger flags and body settings are taken in as well
// as poses. The casts below use the cheaper Query mode.
void PhysicsSystem::Sync() { impl_->Sync(Impl::SyncMode::BeforeStep); }

void PhysicsSystem::AddCollider(Collider& collider) {
  // The record marks a collider as registered, so adding it a second time does nothing.
  if (!collider.record_) impl_->AddCollider(collider, this);
}
void PhysicsSystem::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsSystem::AddBody(Rigidbody& body) {
  if (!body.record_) impl_->AddBody(body, this);
}
void PhysicsSystem::RemoveBody(Rigidbody& body) { impl_->RemoveBody(body); }

// Bullet holds the velocity while the body has a record; without one, the value kept in the
// component answers.
Vector3 PhysicsSystem::Velocity(const Rigidbody& body) const {
  return body.record_ ? FromBt(body.record_->body->getLinearVelocity()) : body.velocity_;
}

void PhysicsSystem::SetVelocity(Rigidbody& body, Vector3 velocity) {
  if (!body.record_) return;
  // Refresh comes before the kinematic check because that flag belongs to the record, and game
  // code may have flipped the component's isKinematic since it was set.
  impl_->Refresh(*body.record_);
  body.record_->body->setLinearVelocity(ToBt(velocity));
  // Bullet does not move a sleeping body, so without waking it the new velocity would have no
  // effect.
  if (!body.record_->kinematic) body.record_->body->activate(true);
}

Vector3 PhysicsSystem::AngularVelocity(const Rigidbody& body) const {
  return body.record_ ? FromBt(body.record_->body->getAngularVelocity()) : body.angularVelocity_;
}

void PhysicsSystem::SetAngularVelocity(Rigidbody& body, Vector3 velocity) {
  if (!body.record_) return;
  impl_->Refresh(*body.record_);
  body.record_->body->setAngularVelocity(ToBt(velocity));
  if (!body.record_->kinematic) body.record_->body->activate(true);
}

void PhysicsSystem::AddForce(Rigidbody& body, Vector3 worldForce, ForceMode mode) {
  PhysicsBodyRecord* b = body.record_;
  if (!b) return;
  impl_->Refresh(*b);
  if (b->kinematic) return;
  btRigidBody& rb = *b->body;
  // The floor keeps the Impulse division finite when the mass is zero or negative.
  const float mass = std::max(body.mass, 1e-4f);
  // With mass 2, a value of 10 and a step of 0.02 s, Force adds 0.1 to the velocity and
  // Acceleration 0.2, both during the next step, provided Bullet's body has the same mass. Impulse
  // adds 5 and VelocityChange 10 at once, so Velocity shows them before any step. Acceleration
  // multiplies by the mass because Bullet divides by it again.
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(worldForce)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(worldForce * mass)); break;
    case ForceMode::Impulse: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(worldForce / mass)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(worldForce)); break;
  }
  rb.activate(true);
}

bool PhysicsSystem::IsSleeping(const Rigidbody& body) const {
  // Only a body fully asleep counts; one that merely wants to sleep is still awake. A body without
  // a record or out of the world is reported as not sleeping.
  return body.record_ && body.record_->inWorld && body.record_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsSystem::WakeUp(Rigidbody& body) {
  if (body.record_ && !body.record_->kinematic) body.record_->body->activate(true);
}

// Bullet sweeps one convex shape at a time, so each convex child of the compound is swept on its
// own and the nearest hit is kept. The hit is reset first, so a false result leaves it at its
// defaults.
bool PhysicsSystem::SweepTest(Rigidbody& body, Vector3 direction, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
  hit = RaycastHit{};
  PhysicsBodyRecord* b = body.record_;
  btVector3 unit;
  if (!b || !Impl::Direction(direction, maxDistance, unit)) return false;
  impl_->Sync(Impl::SyncMode::Query);
  impl_->Refresh(*b);
  // Read after Refresh, as it depends on the layer stored in the record. A layer must be in both
  // the default raycast mask and this layer's row of the matrix to be seen.
  const int mask = ProjectSettings::kDefaultRaycastMask & static_cast<int>(impl_->layerMatrix[static_cast<size_t>(b->layer)]);
  const btTransform bodyPose = b->body->getWorldTransform();
  Impl::SweepCallback best(mask, triggers, b);
  float bestDistance = 0;
  for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
    const btCollisionShape* shape = b->compound->getChildShape(i);
    // Children that are not convex are skipped, so a body made only of those hits nothing.
    if (!shape->isConvex()) continue;
    const btTransform from = bodyPose * b->compound->getChildTransform(i);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + unit * maxDistance);
    Impl::SweepCallback callback(mask, triggers, b);
    impl_->world.convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, callback);
    // bestDistance means nothing until best.best is set, hence the order of the tests. With
    // maxDistance 10, a first child hitting at fraction 0.5 gives 5, and a second at 0.3 gives 3
    // and replaces it. On a tie the earlier child stays.
    if (callback.best && (!best.best || callback.m_closestHitFraction * maxDistance < bestDistance)) {
      best.best = callback.best;
      best.point = callback.point;
      best.normal = callback.normal;
      bestDistance = callback.m_closestHitFraction * maxDistance;
    }
  }
  if (!best.best) return false;
  Impl::Fill(hit, best.best, best.point, best.normal, bestDistance);
  return true;
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                            QueryTriggers triggers) {
  hit = RaycastHit{};
  btVector3 unit;
  if (!Impl::Direction(direction, maxDistance, unit)) return false;
  impl_->Sync(Impl::SyncMode::Query);
  const btVector3 from = ToBt(origin), to = from + unit * maxDistance;
  Impl::RayCallback callback(layerMask, triggers);
  impl_->world.rayTest(from, to, callback);
  if (!callback.best) return false;
  const float fraction = callback.m_closestHitFraction;
  // The fraction runs along the whole ray: 0.25 of a maxDistance of 20 puts the hit at distance 5.
  Impl::Fill(hit, callback.best, from.lerp(to, fraction), callback.normal, fraction * maxDistance);
  return true;
}

bool PhysicsSystem::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                               int layerMask, QueryTriggers triggers) {
  // Written as a negation so that NaN takes this path along with zero and negative radii.
  if (!(radius > 0)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  hit = RaycastHit{};
  btVector3 unit;
  if (!Impl::Direction(direction, maxDistance, unit)) return false;
  impl_->Sync(Impl::SyncMode::Query);
  // This one sphere is shared with OverlapSphere, so each query must set its radius before use,
  // and two queries on the same world must not run at the same time.
  impl_->querySphere.setUnscaledRadius(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin) + unit * maxDistance);
  Impl::SweepCallback callback(layerMask, triggers, nullptr);
  impl_->world.convexSweepTest(&impl_->querySphere, from, to, callback);
  if (!callback.best) return false;
  // The distance is how far the sphere's centre travelled, while the point comes from the contact
  // itself, so the two do not describe the same spot.
  Impl::Fill(hit, callback.best, callback.point, callback.normal, callback.m_closestHitFraction * maxDistance);
  return true;
}

int PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results,
                              int capacity, int layerMask, QueryTriggers triggers) {
  // Negative extents are mirrored and flat ones given a little thickness: (-2, 0, 3) becomes (2,
  // 0.0001, 3). The box is shared between calls, so its scaling is set anew each time.
  impl_->queryBox.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  return impl_->Overlap(impl_->queryBox, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), results, capacity,
                        layerMask, triggers);
}

int PhysicsSystem::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                                 QueryTriggers triggers) {
  // Unlike SphereCast, a zero or negative radius here becomes a tiny sphere, not a ray.
  impl_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
  return impl_->Overlap(impl_->querySphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), results, capacity,
                        layerMask, triggers);
}

// The matrix is changed first, so that pairs found again are judged by the new rows. Every
// collider object and every body in the world is gone through, so the cost grows with the scene.
void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // A row is 32 bits wide, so a layer outside 0 to 31 has no bit to shift to; the call then
  // changes nothing.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  auto set = [&](int row, int column) {
    uint32_t& bits = impl_->layerMatrix[static_cast<size_t>(row)];
    bits = ignore ? bits & ~(1u << column) : bits | (1u << column);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Pairs already found were let through by the old matrix: find them all again.
  auto* cache = impl_->world.getBroadphase()->getOverlappingPairCache();
  for (auto& b : impl_->bodies) {
    // Frees the contact data cached for the body's pairs; the bodies themselves are set up again
    // in the last loop.
    if (b->inWorld) cache->cleanProxyFromPairs(b->body->getBroadphaseHandle(), &impl_->dispatcher);
  }
  for (auto& c : impl_->colliders) {
    if (c->object) {
      // Removing an object drops its pairs, and adding it makes the broadphase look for them
      // afresh. Bullet's own groups let everything through, which leaves the choice to the layer
      // matrix.
      impl_->world.removeCollisionObject(c->object.get());
      impl_->world.addCollisionObject(c->object.get(), kAllGroups, kAllGroups);
    }
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->SetUp(*b);
  }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // An invalid layer is reported as not ignored, although CollisionMask gives such a layer an
  // empty mask.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !impl_->LayersCollide(layer1, layer2);
}

int PhysicsSystem::CollisionMask(int layer) const {
  if (layer < 0 || layer > 31) return 0;
  // The sign bit stands for layer 31, so a layer that collides with all 32 gives -1. Test the
  // bits, not whether the value is positive.
  return static_cast<int>(impl_->layerMatrix[static_cast<size_t>(layer)]);
}

int PhysicsSystem::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace engine
