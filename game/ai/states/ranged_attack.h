#pragma once

#include "game/ai/ai_state.h"

namespace game {

// One ranged attack: notes where the player stands, plays "RangeAttack" (whose clip fires the
// shot) and holds still; AttackFinished once rangedAttackTime is past.
class RangedAttack : public AIState {
public:
  const char* name() const override { return "RangedAttack"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
};

}  // namespace game
