#pragma once

#include "game/ai/ai_state.h"

namespace game {

// A flyer's chase: for movementTime seconds it steers at the player through its local-avoidance
// agent (around the other flyers and the rooms' obstacles) and banks towards where it is heading;
// then it raises ChaseFinished. Its speeds are fixed, whatever the difficulty.
class FlyChase : public AIState {
public:
  static constexpr float kSpeed = 5;
  static constexpr float kMaximumSpeed = 7;
  static constexpr float kTurnRate = 5;  // radians per second

  const char* name() const override { return "FlyChase"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
  void ExitState(AIStateMachine& sm) override;
};

}  // namespace game
