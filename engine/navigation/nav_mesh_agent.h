#pragma once

// A walking enemy's legs: it plans a path on its world's NavMesh to a destination and moves and
// turns its object along it every frame, avoiding the other agents. An agent whose object is not
// on the mesh when it is enabled stays where it is and does nothing.

#include <limits>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class NavMesh;

class NavMeshAgent final : public Component {
  UC_COMPONENT(NavMeshAgent, Component)

public:
  float speed = 3.5f;          // units per second
  float angularSpeed = 120;    // degrees per second, turning toward the direction of motion
  float acceleration = 8;      // units per second squared
  float stoppingDistance = 0;  // stops this far short of the destination
  float radius = 0.5f;
  float height = 2;

  NavMeshAgent();
  ~NavMeshAgent() override;
  void Fields(FieldVisitor& v) override;

  // Asks for a path to the mesh point nearest `point`; it is planned in the next navigation step
  // (pathPending until then). False when the agent is not on the mesh or `point` is nowhere near
  // it; the current path is then kept.
  bool SetDestination(Vector3 point);
  // The destination as placed on the mesh; the agent's own position when it has none.
  Vector3 destination() const;
  bool pathPending() const;
  bool hasPath() const;
  // True when the last planned path does not reach the destination.
  bool pathPartial() const;
  // Length of the rest of the path: infinity while a path is pending, 0 with no path.
  float remainingDistance() const;
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Drops the path; the agent slows down to a stop.
  void ResetPath();
  bool isOnNavMesh() const;
  // Moves the agent to the mesh point nearest `position` (its object too); false if none.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class NavMesh;

  NavMesh* system_ = nullptr;
  int crowdIndex_ = -1;
  // The destination asked for and not planned yet.
  bool requestPending_ = false;
  unsigned int requestRef_ = 0;
  Vector3 requestPosition_{0, 0, 0};
  // The destination of the current path, kept across a crowd rebuild.
  bool hasTarget_ = false;
  Vector3 targetPosition_{0, 0, 0};
  unsigned int targetRef_ = 0;
  bool partial_ = false;
  Vector3 lastPosition_{0, 0, 0};  // where the agent last put its object, to notice teleports
  mutable float remainingCache_ = -1;  // < 0: not computed since the last step
};

}  // namespace engine
