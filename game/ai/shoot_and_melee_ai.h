#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// Like ShootAI, but after every attack it chases again unless the player is close.
class ShootAndMeleeAI : public AIStateMachine {
  UC_COMPONENT(ShootAndMeleeAI, AIStateMachine)

public:
  void Start() override;
  void ChaseFinished() override;
  void TurnFinished() override;
  void AttackFinished() override;
};

}  // namespace game
