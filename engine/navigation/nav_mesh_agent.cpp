/*
 * Turns gameplay calls on a walking agent into requests for its world's NavMesh and reads the
 * results back from the Detour crowd. A destination is first held in the request fields, and the
 * crowd takes it up later. State is looked up live in the crowd slot numbered crowdIndex_, where a
 * negative index means the agent is off the mesh. The accessors therefore test system_, the index
 * and the crowd before they touch the slot.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>

#include <limits>

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_internal.h"

namespace engine {
namespace {

// How far from the mesh a destination may lie; farther ones are refused.
constexpr float kDestinationDistance = 4.0f;

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

// NavMesh lists its agents by raw pointer, so an attached agent has to leave that list before its
// memory goes.
NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->Unregister(*this);
}

void NavMeshAgent::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("speed", speed, Range(0, 100));
  v("angularSpeed", angularSpeed, Range(0, 36000));
  v("acceleration", acceleration, Range(0, 1000));
  v("stoppingDistance", stoppingDistance, Range(0, 1000));
  v("radius", radius, Range(0, 100));
  v("height", height, Range(0, 100));
}

void NavMeshAgent::OnEnable() {
  if (World* w = world()) NavMesh::Of(*w).Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
  requestPending_ = false;
  hasTarget_ = false;
  partial_ = false;
}

// Building places the registered agents, so it has to come before crowdIndex_ is read.
bool NavMeshAgent::isOnNavMesh() const {
  if (system_) system_->EnsureBuilt();
  return crowdIndex_ >= 0;
}

// Nothing is written until both lookups succeed, which is how a refused point leaves the current
// path and any earlier request as they were.
bool NavMeshAgent::SetDestination(Vector3 point) {
  if (system_) system_->EnsureBuilt();
  if (!system_ || crowdIndex_ < 0) return false;
  NavMeshHit hit;
  if (!system_->SamplePosition(point, kDestinationDistance, hit)) return false;
  const NavMesh::Impl& impl = *system_->impl_;
  dtPolyRef ref = 0;
  const float center[3] = {hit.position.x, hit.position.y, hit.position.z};
  // NavMeshHit carries no polygon reference, so a second, tiny search around the point already on
  // the mesh fetches it.
  const float extents[3] = {0.05f, 0.05f, 0.05f};
  float onPoly[3];
  if (dtStatusFailed(impl.query->findNearestPoly(center, extents, &impl.filter, &ref, onPoly)) || !ref) return false;
  requestPending_ = true;
  requestRef_ = ref;
  requestPosition_ = hit.position;
  remainingCache_ = -1;
  return true;
}

// A request not yet planned is newer than the current path's target, so it is answered first.
Vector3 NavMeshAgent::destination() const {
  if (requestPending_) return requestPosition_;
  if (hasTarget_) return targetPosition_;
  return transform().position();
}

bool NavMeshAgent::pathPending() const {
  if (requestPending_) return true;
  if (!system_ || crowdIndex_ < 0 || !system_->impl_->crowd) return false;
  const unsigned char state = system_->impl_->crowd->getAgent(crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
  if (!system_ || crowdIndex_ < 0 || !system_->impl_->crowd) return false;
  return system_->impl_->crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPartial() const { return hasPath() && partial_; }

// The pending test comes first so that a new request is not mistaken for an arrival at distance 0.
// The corridor is measured once, and the value is reused until something sets the cache negative
// again.
float NavMeshAgent::remainingDistance() const {
  if (pathPending()) return std::numeric_limits<float>::infinity();
  if (!hasPath()) return 0;
  if (remainingCache_ >= 0) return remainingCache_;
  const dtCrowdAgent* ag = system_->impl_->crowd->getAgent(crowdIndex_);
  remainingCache_ = system_->impl_->PathLength(ag->npos, ag->targetPos, ag->corridor.getPath(),
                                                ag->corridor.getPathCount());
  return remainingCache_;
}

Vector3 NavMeshAgent::velocity() const {
  if (!system_ || crowdIndex_ < 0 || !system_->impl_->crowd) return {0, 0, 0};
  const float* v = system_->impl_->crowd->getAgent(crowdIndex_)->vel;
  return {v[0], v[1], v[2]};
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
  if (!system_ || crowdIndex_ < 0 || !system_->impl_->crowd) return;
  dtCrowdAgent* ag = system_->impl_->crowd->getEditableAgent(crowdIndex_);
  const float v[3] = {velocity.x, velocity.y, velocity.z};
  // Detour moves vel toward nvel within the acceleration limit. Setting the desired velocities as
  // well keeps all three in agreement until the next crowd update works them out anew.
  dtVcopy(ag->vel, v);
  dtVcopy(ag->nvel, v);
  dtVcopy(ag->dvel, v);
}

void NavMeshAgent::ResetPath() {
  requestPending_ = false;
  hasTarget_ = false;
  partial_ = false;
  remainingCache_ = -1;
  if (system_ && crowdIndex_ >= 0 && system_->impl_->crowd) system_->impl_->crowd->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!system_) return false;
  transform().SetPosition(position);
  // Read before Place puts the agent into the crowd anew. With a newer request pending, the old
  // target must not be asked for over it.
  const bool hadTarget = hasTarget_ && !requestPending_;
  system_->Place(*this);
  if (crowdIndex_ < 0) return false;
  if (hadTarget) SetDestination(targetPosition_);
  return true;
}

}  // namespace engine
