#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// Chases, then charges through the player from mid range. The charge heads for the point five
// units beyond the player along the enemy's facing, moved onto the walkable mesh (at most a unit
// away); the lane is free when the player is between leapMinRange and leapMaxRange and such a
// point exists. Close up it strikes instead.
class ChargeAI : public AIStateMachine {
  UC_COMPONENT(ChargeAI, AIStateMachine)

public:
  static constexpr float kChargeBeyondPlayer = 5;
  static constexpr float kChargePointReach = 1;

  void Start() override;
  bool PlayerClose() override;
  void TurnFinished() override;
  void AttackFinished() override;

  // Whether a charge could run now, and where to.
  bool ChargeLaneFree(engine::Vector3* chargePoint = nullptr);
};

}  // namespace game
