#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// Chases for a while, then shoots, and hits when close: timed chase → turn → ranged (melee when
// close) → turn → ...; it chases again only when an attack ends maximumAproachDistance or more away.
class ShootAI : public AIStateMachine {
  UC_COMPONENT(ShootAI, AIStateMachine)

public:
  void Start() override;
  void ChaseFinished() override;
  void TurnFinished() override;
  void AttackFinished() override;
};

}  // namespace game
