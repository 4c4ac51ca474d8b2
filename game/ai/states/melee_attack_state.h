#pragma once

#include "game/ai/ai_state.h"

namespace game {

// One melee attack: the "Melee" animation swings while the enemy keeps turning to the player;
// AttackFinished once meleeAttackTime is past.
class MeleeAttackState : public AIState {
public:
  const char* name() const override { return "MeleeAttackState"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
};

}  // namespace game
