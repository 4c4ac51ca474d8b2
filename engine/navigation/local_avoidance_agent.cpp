/*
 * Turns a stored target into one step of movement: the next corner gives a desired velocity, the
 * world's LocalAvoidance bends it around others, and the resulting move is constrained against
 * obstacles. Registration lasts from OnEnable to OnDisable or destruction; without it the agent
 * heads straight for its target, unconstrained. Nothing here writes the transform, so the caller
 * must apply the returned delta.
 */
#include "engine/navigation/local_avoidance_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/navigation/local_avoidance.h"

namespace engine {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

LocalAvoidanceAgent::~LocalAvoidanceAgent() {
  if (system_) system_->Unregister(*this);
}

void LocalAvoidanceAgent::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("radius", radius, Range(0, 100));
  v("height", height, Range(0, 100));
  v("neighbourDistance", neighbourDistance, Range(0, 1000));
}

void LocalAvoidanceAgent::OnEnable() {
  World* w = world();
  if (!w) return;
  system_ = &LocalAvoidance::Of(*w);
  system_->Register(*this);
  // Until the next step, position() reads the transform again, not a position_ left from before
  // disabling.
  moved_ = false;
}

void LocalAvoidanceAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
  // The target and its speeds are kept, so an agent enabled again resumes heading there.
  velocity_ = desiredVelocity_ = {0, 0, 0};
}

void LocalAvoidanceAgent::SetTarget(Vector3 point, float speed, float maxSpeed) {
  if (!Finite(point)) return;
  target_ = point;
  speed_ = NonNegative(speed);
  // The top speed is never below the cruising speed: speed 4 with maxSpeed 3 gives 4.
  maxSpeed_ = std::max(speed_, NonNegative(maxSpeed));
  hasTarget_ = true;
}

Vector3 LocalAvoidanceAgent::position() const { return moved_ ? position_ : transform().position(); }

Vector3 LocalAvoidanceAgent::CalculateMovementDelta(Vector3 position, float deltaTime) {
  if (!(deltaTime > 0) || !std::isfinite(deltaTime) || !Finite(position)) return {0, 0, 0};
  const float half = NonNegative(height) * 0.5f;
  Vector3 desired{0, 0, 0};
  if (hasTarget_) {
    const Vector3 toward =
        system_ ? system_->NextCorner(*this, position, target_, position.y - half, position.y + half) : target_;
    const Vector3 toTarget = toward - position;
    const float distance = math::Magnitude(toTarget);
    // Slows down on the last step instead of overshooting and turning back.
    if (distance > 1e-4f) desired = toTarget / distance * std::min(speed_, distance / deltaTime);
  }
  desiredVelocity_ = desired;
  Vector3 next = position + desired * deltaTime;
  if (system_) {
    const Vector3 steered = system_->Steer(*this, position, desired, maxSpeed_, deltaTime);
    next = system_->Constrain(position, position + steered * deltaTime, NonNegative(radius), next.y - half,
                              next.y + half);
  }
  const Vector3 delta = next - position;
  // Taken from the constrained move, so an agent held back by an obstacle reports its real speed.
  velocity_ = delta / deltaTime;
  position_ = next;
  moved_ = true;
  return delta;
}

}  // namespace engine
