#pragma once

#include "game/ai/ai_state.h"

namespace game {

// Turns to face the player; TurnFinished once within minimumAttackAngle, or after
// maximumTimeToTurn whatever the angle. Either way it notes where the player stands.
class TurnToAttack : public AIState {
public:
  const char* name() const override { return "TurnToAttack"; }
  void UpdateState(AIStateMachine& sm) override;
};

}  // namespace game
