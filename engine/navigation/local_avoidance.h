#pragma once

// The world's flying-agent steering: every LocalAvoidanceAgent and AvoidanceObstacle registers
// here while enabled. Agents ask for their step one at a time, seeing the others as they stand.

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

class AvoidanceObstacle;
class LocalAvoidanceAgent;

class LocalAvoidance final : public WorldSystem {
public:
  FramePart framePart() const override { return FramePart::Navigation; }
  static LocalAvoidance& Of(World& world);

  LocalAvoidance();
  ~LocalAvoidance() override;

  const std::vector<LocalAvoidanceAgent*>& agents() const { return agents_; }
  const std::vector<AvoidanceObstacle*>& obstacles() const { return obstacles_; }

  // The agent's velocity for this step: toward `desired`, at most `maxSpeed` across the ground,
  // bent around nearby agents and obstacles.
  Vector3 Steer(LocalAvoidanceAgent& agent, Vector3 position, Vector3 desired, float maxSpeed, float dt);
  // Where to head for now on the way to `target`: the target itself when the way is clear,
  // else the first corner of the shortest way around the obstacles in between.
  Vector3 NextCorner(LocalAvoidanceAgent& agent, Vector3 position, Vector3 target, float bottom, float top);
  // `to` moved the least needed so that a circle of `radius` there, spanning `bottom`..`top`,
  // overlaps no obstacle; the path from `from` is followed in short steps so thin obstacles are
  // not jumped over.
  Vector3 Constrain(Vector3 from, Vector3 to, float radius, float bottom, float top);

  struct Impl;

private:
  friend class LocalAvoidanceAgent;
  friend class AvoidanceObstacle;

  void Register(LocalAvoidanceAgent& agent);
  void Unregister(LocalAvoidanceAgent& agent);
  void Register(AvoidanceObstacle& obstacle);
  void Unregister(AvoidanceObstacle& obstacle);

  std::unique_ptr<Impl> impl_;
  std::vector<LocalAvoidanceAgent*> agents_;
  std::vector<AvoidanceObstacle*> obstacles_;
};

}  // namespace engine
