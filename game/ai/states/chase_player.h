#pragma once

#include "game/ai/ai_state.h"

namespace game {

// Chases the player with no end of its own: every frame it asks the enemy's kind whether the
// player is close, and the kind switches state when it wants to.
class ChasePlayer : public AIState {
public:
  const char* name() const override { return "ChasePlayer"; }
  void UpdateState(AIStateMachine& sm) override;
  void ExitState(AIStateMachine& sm) override;
};

}  // namespace game
