#pragma once

#include "game/ai/ai_state.h"

namespace game {

// Chases the player for movementTime seconds, or until the enemy's kind says the player is close;
// then raises ChaseFinished.
class TimedChasePlayer : public AIState {
public:
  const char* name() const override { return "TimedChasePlayer"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
  void ExitState(AIStateMachine& sm) override;
};

}  // namespace game
