#pragma once

// The physics world's own record of each collider and body, and of the Bullet objects made for it.
// Only the physics sources include this; no header above the engine names a Bullet type.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class Collider;
class Rigidbody;

// What the Bullet objects carry in their user index, so a hit can be traced back to a collider.
enum ObjectKind : int { kQueryObject = 0, kColliderObject = 1, kBodyObject = 2 };

struct PhysicsBodyRecord;

// A collider in the physics world. Static colliders and triggers have a collision object of
// their own; solid colliders of a body are children of the body's compound shape.
struct PhysicsColliderRecord {
  uint64_t id = 0;
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's
  PhysicsBodyRecord* body = nullptr;     // the body it moves with, if any
  int childIndex = -1;                // in the body's compound shape
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;    // sizes and scale baked in
  std::unique_ptr<btCollisionObject> object;  // own collision object, when not a child of a body
  std::unique_ptr<btCollisionObject> idleObject;  // one out of the world, kept to be set up afresh
  const std::type_info* kind = nullptr;           // the collider's type: a spare record's shape suits it
  btTransform centerOffset = btTransform::getIdentity();  // `center`, scaled, in the collider's own axes
  // The collider transform's matrix when last read (for a solid collider of a body: relative to
  // the body's object).
  Matrix4 lastMatrix{0.0f};
  int layer = 0;
  bool trigger = false;
  bool movesAsBody = false;
  uint32_t stamp = 0;  // the query that last listed it
  size_t index = 0;    // in Impl::colliders
  // Enabled but not yet built: the shape is made at the next step or query, so fields set right
  // after adding the component still count.
  bool pending = true;
};

struct PhysicsBodyRecord {
  uint64_t id = 0;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<PhysicsColliderRecord*> solids;  // solids[i] is child i of the compound
  std::vector<PhysicsColliderRecord*> triggers;
  Matrix4 lastMatrix{0.0f};
  Vector3 preStepVelocity{0, 0, 0};
  btTransform preStepPose = btTransform::getIdentity();
  // The configuration the Bullet body was last set up with.
  bool kinematic = false;
  bool gravity = true;
  bool freezeRotation = false;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  int layer = 0;
  bool inWorld = false;
  bool dirty = true;  // shape or configuration changed: set the Bullet body up again
  size_t index = 0;   // in Impl::bodies
};

}  // namespace engine
