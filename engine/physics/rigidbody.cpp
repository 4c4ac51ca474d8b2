/*
 * Passes motion calls to the world's PhysicsSystem while the body has a record there, and
 * otherwise works on the velocities kept in this object. OnEnable adds the body to the system of
 * its world; OnDisable, OnDestroy and the destructor take it out if it still has a record. A set
 * record_ is taken to mean that system_ is set too, so the two must change together.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (record_ && system_) system_->RemoveBody(*this);
}

void Rigidbody::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("mass", mass, Range(0.0001, 1000000));
  v("drag", drag, Range(0, 1));
  v("angularDrag", angularDrag, Range(0, 1));
  v("useGravity", useGravity);
  v("isKinematic", isKinematic);
  v("freezeRotation", freezeRotation);
}

void Rigidbody::OnEnable() {
  if (World* w = world()) PhysicsSystem::Of(*w).AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (record_ && system_) system_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  if (record_ && system_) system_->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const { return record_ ? system_->Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (record_) {
    system_->SetVelocity(*this, velocity);
  } else {
    velocity_ = velocity;
  }
}

Vector3 Rigidbody::angularVelocity() const { return record_ ? system_->AngularVelocity(*this) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (record_) {
    system_->SetAngularVelocity(*this, radiansPerSecond);
  } else {
    angularVelocity_ = radiansPerSecond;
  }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  if (record_) {
    system_->AddForce(*this, force, mode);
    return;
  }
  // Out of the world there is no step to spread a force over; only the instant kinds apply.
  const float m = mass > 0 ? mass : 1;
  // A mass of zero or less counts as 1 here. With mass 2, an impulse of 10 adds 5 to the velocity,
  // while VelocityChange adds the full 10.
  if (mode == ForceMode::Impulse) velocity_ += force / m;
  if (mode == ForceMode::VelocityChange) velocity_ += force;
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  AddForce(transform().rotation() * force, mode);
}

bool Rigidbody::SweepTest(Vector3 direction, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
  // Cleared before the early return, so a body out of the world leaves no earlier hit in the
  // caller's struct.
  hit = RaycastHit{};
  if (!record_) return false;
  return system_->SweepTest(*this, direction, hit, maxDistance, triggers);
}

bool Rigidbody::IsSleeping() const { return record_ && system_->IsSleeping(*this); }

void Rigidbody::WakeUp() {
  if (record_) system_->WakeUp(*this);
}

}  // namespace engine
