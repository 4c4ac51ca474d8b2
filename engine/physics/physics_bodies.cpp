// Rigid bodies entering and leaving the physics world, and their Bullet bodies set up from their fields.

#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include <new>

namespace engine {
namespace {

// The colliders of the object's active hierarchy that the physics world keeps records of, in the
// order GetComponentsInChildren lists them; objects with no record are passed by without looking
// at their components.
void CollectRecordedColliders(const GameObject& object, std::vector<Collider*>& out) {
  // Inactive objects cut off their whole subtree here; a template is searched even while inactive.
  if (!object.activeInHierarchy() && !object.isTemplate()) return;
  if (object.transform().watchedByPhysics()) object.GetComponents<Collider>(out);
  for (Transform* child : object.transform().children()) CollectRecordedColliders(child->gameObject(), out);
}

}  // namespace

// Takes a record that RemoveBody set aside if there is one, so the compound, the Bullet body's
// storage and both list buffers are used again. Either way the caller gets a body on emptyShape
// with provisional mass 1; SetUp gives it the real shape and mass later.
std::unique_ptr<PhysicsBodyRecord> PhysicsSystem::Impl::NewBodyRecord() {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
  if (spareBodies.empty()) {
    auto b = std::make_unique<PhysicsBodyRecord>();
    b->compound = std::make_unique<btCompoundShape>(false, 0);
    b->body = std::make_unique<btRigidBody>(info);
    return b;
  }
  std::unique_ptr<PhysicsBodyRecord> b = std::move(spareBodies.back());
  spareBodies.pop_back();
  // The reusable parts are moved out first, because resetting *b to a fresh record would otherwise
  // destroy them.
  PhysicsBodyRecord spare = std::move(*b);
  *b = PhysicsBodyRecord{};
  b->compound = std::move(spare.compound);
  b->body = std::move(spare.body);
  // Destroyed and built again in the same storage, so no velocity, flag or activation state of the
  // former owner carries over. Nothing may come between the two lines, as the unique_ptr would
  // then hold a dead object.
  b->body->~btRigidBody();
  new (b->body.get()) btRigidBody(info);
  b->solids = std::move(spare.solids);
  b->triggers = std::move(spare.triggers);
  b->solids.clear();
  b->triggers.clear();
  return b;
}

// Registers the body without putting it in the Bullet world: it is marked dirty, and SetUp adds it
// once Refresh runs. Pose and velocities are copied at once, and colliders below it that already
// have shapes are moved over to it.
void PhysicsSystem::Impl::AddBody(Rigidbody& rb, PhysicsSystem* owner) {
  std::unique_ptr<PhysicsBodyRecord> b = NewBodyRecord();
  PhysicsBodyRecord& body = *b;
  body.id = nextId++;
  body.rigidbody = &rb;
  body.transform = &rb.transform();
  rb.transform().AddPhysicsWatcher(1);
  body.index = bodies.size();
  body.body->setUserIndex(kBodyObject);
  body.body->setUserPointer(&body);
  // Gravity is set for each body in SetUp from useGravity, so the world must not apply its own
  // when the body is added.
  body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.body->setWorldTransform(Pose(rb.transform()));
  body.body->setInterpolationWorldTransform(body.body->getWorldTransform());
  body.body->setLinearVelocity(ToBt(rb.velocity_));
  body.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  body.lastMatrix = rb.transform().localToWorldMatrix();
  body.layer = ClampLayer(rb.gameObject().layer());
  rb.record_ = &body;
  rb.system_ = owner;
  bodies.push_back(std::move(b));
  body.dirty = true;  // set up at the next step or query, when its fields are final
  // Colliders already in the world that now move with this body.
  scratchColliders.clear();
  CollectRecordedColliders(rb.gameObject(), scratchColliders);
  for (Collider* c : scratchColliders) {
    // Pending colliders are left out, since BuildPending will find this body by itself. The
    // FindBody test leaves alone those that belong to another body nearer to them in the
    // hierarchy.
    if (c->record_ && !c->record_->pending && FindBody(*c, nullptr) == &body) {
      Detach(*c->record_);
      Attach(*c->record_, &body);
    }
  }
}

void PhysicsSystem::Impl::RemoveBody(Rigidbody& rb) {
  PhysicsBodyRecord* b = rb.record_;
  if (!b) return;
  // The velocities go back into the component's fields, from which AddBody reads them, so a body
  // that leaves and returns keeps its motion.
  rb.velocity_ = FromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  if (b->inWorld) world.removeRigidBody(b->body.get());
  b->inWorld = false;
  // Its colliders stay in the world: with a body further up, or as static geometry.
  scratchRecords.assign(b->solids.begin(), b->solids.end());
  scratchRecords.insert(scratchRecords.end(), b->triggers.begin(), b->triggers.end());
  for (PhysicsColliderRecord* r : scratchRecords) {
    Detach(*r);
    // This body still has its record here, so it is passed as the exception; otherwise FindBody
    // would hand the collider straight back to it.
    Attach(*r, FindBody(*r->collider, b));
  }
  rb.transform().AddPhysicsWatcher(-1);
  rb.record_ = nullptr;
  rb.system_ = nullptr;
  // The last body fills the gap, so removal needs no shifting, but the order of bodies changes.
  // With bodies 0 to 4, removing 1 moves 4 into slot 1 and sets its index to 1.
  const size_t i = b->index;
  spareBodies.push_back(std::move(bodies[i]));
  if (i + 1 < bodies.size()) {
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
}

void PhysicsSystem::Impl::Refresh(PhysicsBodyRecord& b) {
  if (!b.dirty && !ConfigurationChanged(b)) return;
  // Pending colliders come first: Attach may add solids to this body, and SetUp needs them all for
  // the shape and inertia.
  BuildPending();
  SetUp(b);
}

bool PhysicsSystem::Impl::ConfigurationChanged(const PhysicsBodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  // Compares with the raw values SetUp stored, not the clamped ones. A mass of 0 is stored as 0
  // though Bullet gets 0.0001, so it does not look changed each time.
  return b.kinematic != rb.isKinematic || b.gravity != rb.useGravity || b.mass != rb.mass ||
         b.freezeRotation != rb.freezeRotation || b.drag != rb.drag || b.angularDrag != rb.angularDrag ||
         b.layer != ClampLayer(rb.gameObject().layer());
}

void PhysicsSystem::Impl::SetUp(PhysicsBodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  // The body is taken out while shape, mass and flags change, and added again below so that Bullet
  // files it under its new kind.
  if (b.inWorld) world.removeRigidBody(&body);
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.mass = rb.mass;
  b.freezeRotation = rb.freezeRotation;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.layer = ClampLayer(rb.gameObject().layer());

  const bool hasShape = !b.solids.empty();
  body.setCollisionShape(hasShape ? static_cast<btCollisionShape*>(b.compound.get()) : &emptyShape);
  if (hasShape) b.compound->recalculateLocalAabb();
  // Bullet reads mass 0 as immovable, which is right for a kinematic body only; a dynamic one is
  // held to at least 0.0001.
  const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (hasShape) {
      b.compound->calculateLocalInertia(mass, inertia);
    } else {
      // Without solids there is no shape to derive inertia from, so a small even one is used: mass
      // 2 gives 0.2 about each axis.
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  // setMassProps marks a body of zero mass static, so both flags are cleared after it and only the
  // kinematic one is set again.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  world.addRigidBody(&body, kAllGroups, kAllGroups);
  body.setGravity(btVector3(0, b.gravity && !b.kinematic ? Physics::kGravity : 0, 0));
  if (b.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, because Bullet's plain setter will not leave DISABLE_DEACTIVATION, the state a
    // formerly kinematic body is in.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  b.inWorld = true;
  b.dirty = false;
}

}  // namespace engine
