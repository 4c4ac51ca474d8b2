#pragma once

#include "game/ai/ai_state.h"

namespace game {

// Walks to the machine's waypoint; WaypointReached once the path is planned and less than a unit
// of it is left (also when the waypoint cannot be reached and the way ends short of it).
class MoveToWaypoint : public AIState {
public:
  const char* name() const override { return "MoveToWaypoint"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
  void ExitState(AIStateMachine& sm) override;
};

}  // namespace game
