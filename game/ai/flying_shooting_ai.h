#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// The flying ShootAI (flyingEnemy set, a local-avoidance agent on the object): fly chase → turn →
// ranged (melee when close) → turn, or fly chase again when an attack ends
// maximumAproachDistance or more away.
class FlyingShootingAI : public AIStateMachine {
  UC_COMPONENT(FlyingShootingAI, AIStateMachine)

public:
  void Start() override;
  void ChaseFinished() override;
  void TurnFinished() override;
  void AttackFinished() override;
};

}  // namespace game
