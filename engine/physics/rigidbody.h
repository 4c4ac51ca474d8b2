#pragma once

// A rigid body: moves its object (and the colliders on it and below it) under gravity, forces and
// contacts, or, when kinematic, follows its transform and pushes dynamic bodies out of its way.
// The fields are read every physics step, so game code may flip isKinematic or change the mass at
// any time.

#include <limits>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

class PhysicsSystem;
struct PhysicsBodyRecord;

// Force and Acceleration act over the next physics step (Force changes the velocity by
// force x step / mass, the ordinary continuous force); Impulse and VelocityChange act at once
// (impulse / mass, and the change itself).
UC_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

class Rigidbody : public Component {
  UC_COMPONENT(Rigidbody, Component)

public:
  float mass = 1;
  float drag = 0;            // linear damping, per second
  float angularDrag = 0.05f; // angular damping, per second
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;

  ~Rigidbody() override;
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vector3 velocity() const;
  // Setting a velocity wakes a sleeping body.
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vector3 radiansPerSecond);

  // World axes. Wakes a sleeping body. Ignored by kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // The body's own axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);

  // Sweeps the body's solid collider shapes from where they stand along `direction` and reports
  // the first collider they would touch, ignoring the body's own colliders. Sees the layers the
  // body's layer collides with, less "Ignore Raycast".
  bool SweepTest(Vector3 direction, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 QueryTriggers triggers = QueryTriggers::Collide);

  bool IsSleeping() const;
  void WakeUp();
  bool inPhysicsWorld() const { return record_ != nullptr; }

private:
  friend class PhysicsSystem;
  PhysicsBodyRecord* record_ = nullptr;  // owned by the world's PhysicsSystem
  PhysicsSystem* system_ = nullptr;
  // Kept while the body is out of the world, and handed to it when it comes back.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
