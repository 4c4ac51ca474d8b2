#pragma once

// The physics world of one engine world: the Bullet world behind the colliders and bodies, the
// physics step and the contact callbacks. Game code uses Physics (physics.h), Collider and
// Rigidbody; this header is for those and for the engine's own layers.
//
// Each fixed step: the world takes in every transform moved by game code (bodies teleport,
// kinematic bodies move with a velocity that gets them there within the step), steps once by
// the fixed step, writes the poses of dynamic bodies back to their transforms, then reports
// contacts to behaviours:
// - Trigger contacts, between two colliders of which at least one is a trigger and at least one
//   moves (it has a Rigidbody, kinematic or not, or its movesAsBody flag is set): OnTriggerEnter
//   in the step the overlap begins, OnTriggerStay in every later step while it lasts,
//   OnTriggerExit in the step it ends.
// - Collision contacts, between two solid colliders of which at least one moves with a dynamic
//   body: OnCollisionEnter in the step they start touching.
// Each report goes to the enabled behaviours of the collider's object and of the object holding
// its body (once each), with the other collider as the argument. When one side of a trigger
// contact is disabled or deactivated, the other side gets OnTriggerExit in the next step; when one
// side is destroyed, neither hears of it again (there is no collider left to hand over). The side
// that went away is never called again either way.
//
// Library types stay inside the physics sources (bullet_world.h and the files it lists).

#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class Collider;

class PhysicsSystem final : public WorldSystem {
public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The world's physics, made on first use.
  static PhysicsSystem& Of(World& world);

  void FixedStep(float dt) override;
  FramePart framePart() const override { return FramePart::Physics; }

  // Brings the physics world up to date with the scene: colliders and bodies moved, re-layered
  // or reconfigured since the last step. Queries do this themselves.
  void Sync();

  // --- used by Collider and Rigidbody ---------------------------------------------------------
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  Vector3 Velocity(const Rigidbody& body) const;
  void SetVelocity(Rigidbody& body, Vector3 velocity);
  Vector3 AngularVelocity(const Rigidbody& body) const;
  void SetAngularVelocity(Rigidbody& body, Vector3 velocity);
  void AddForce(Rigidbody& body, Vector3 worldForce, ForceMode mode);
  bool IsSleeping(const Rigidbody& body) const;
  void WakeUp(Rigidbody& body);
  bool SweepTest(Rigidbody& body, Vector3 direction, RaycastHit& hit, float maxDistance, QueryTriggers triggers);

  // --- queries (see Physics) ----------------------------------------------------------------------
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggers triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                  int layerMask, QueryTriggers triggers);
  int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results, int capacity,
                 int layerMask, QueryTriggers triggers);
  int OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                    QueryTriggers triggers);

  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  int CollisionMask(int layer) const;

  // For tests and benchmarks.
  int colliderCount() const;
  int bodyCount() const;

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
