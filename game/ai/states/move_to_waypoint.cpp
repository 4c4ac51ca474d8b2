#include "game/ai/states/move_to_waypoint.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void MoveToWaypoint::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  if (sm.agent) sm.agent->SetDestination(sm.waypoint);
  sm.SetAnimatorBool("Run", true);
}

void MoveToWaypoint::UpdateState(AIStateMachine& sm) {
  // Without an agent there is nowhere to walk: the waypoint counts as reached.
  if (!sm.agent || (!sm.agent->pathPending() && sm.agent->remainingDistance() < 1)) sm.WaypointReached();
}

void MoveToWaypoint::ExitState(AIStateMachine& sm) {
  sm.SetAnimatorBool("Run", false);
  sm.StopAgent();
}

}  // namespace game
