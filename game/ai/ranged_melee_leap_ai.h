#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// A timed chase that ends as soon as the player is within leapMaxRange, then a melee, leap or
// ranged attack by distance (no angle or view test for the leap); it keeps turning and attacking
// while the player stays within leapMaxRange, and chases again otherwise.
class RangedMeleeLeapAI : public AIStateMachine {
  UC_COMPONENT(RangedMeleeLeapAI, AIStateMachine)

public:
  void Start() override;
  // Within leapMaxRange; neither switches state nor keeps playerClose.
  bool PlayerClose() override;
  void ChaseFinished() override;
  void TurnFinished() override;
  void AttackFinished() override;
};

}  // namespace game
