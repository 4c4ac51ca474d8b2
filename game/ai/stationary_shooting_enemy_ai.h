#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// A turret that never moves: turn → ranged (melee when close) → turn, for ever. It needs no
// navigation agent.
class StationaryShootingEnemyAI : public AIStateMachine {
  UC_COMPONENT(StationaryShootingEnemyAI, AIStateMachine)

public:
  void Start() override;
  void TurnFinished() override;
  void AttackFinished() override;
};

}  // namespace game
