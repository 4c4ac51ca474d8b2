#pragma once

#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What a behaviour learns when one of its solid colliders starts touching another. Everything is
// seen from the receiver's side: `collider` is the other one, `normal` points from the other
// collider towards the receiver, and `relativeVelocity` is the receiver's velocity minus the
// other's just before the physics step that brought them together. The pointers are good for the
// duration of the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the body the other collider moves with, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Vector3 relativeVelocity{0, 0, 0};
};

}  // namespace engine
