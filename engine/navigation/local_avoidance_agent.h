#pragma once

// A flying enemy's steering: given a target, a speed and a top speed, it answers how far to move
// this step so as to head for the target while keeping clear of the other agents and of every
// registered AvoidanceObstacle. It knows nothing of the walkable mesh. The caller moves the object.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class LocalAvoidance;

class LocalAvoidanceAgent final : public Component {
  UC_COMPONENT(LocalAvoidanceAgent, Component)

public:
  float radius = 0.5f;
  float height = 2;
  // Other agents and obstacles farther than this are not considered.
  float neighbourDistance = 10;

  ~LocalAvoidanceAgent() override;
  void Fields(FieldVisitor& v) override;

  // Head for `point` at `speed`, swerving at up to `maxSpeed`.
  void SetTarget(Vector3 point, float speed, float maxSpeed);
  // The movement for this step, starting at `position` (usually the object's): never into an
  // obstacle. Also updates velocity().
  Vector3 CalculateMovementDelta(Vector3 position, float deltaTime);
  Vector3 velocity() const { return velocity_; }
  Vector3 target() const { return target_; }
  bool hasTarget() const { return hasTarget_; }
  // Where the agent was last moved to (its object's position before its first step).
  Vector3 position() const;

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class LocalAvoidance;

  LocalAvoidance* system_ = nullptr;
  Vector3 target_{0, 0, 0};
  float speed_ = 0;
  float maxSpeed_ = 0;
  bool hasTarget_ = false;
  Vector3 velocity_{0, 0, 0};
  Vector3 desiredVelocity_{0, 0, 0};
  Vector3 position_{0, 0, 0};
  bool moved_ = false;
};

}  // namespace engine
