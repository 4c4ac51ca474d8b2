#pragma once

#include "engine/reflect/type_desc.h"
#include "game/ai/ai_state_machine.h"

namespace game {

// Leaps at the player from mid range when facing the player with nothing in between; strikes when
// close. A leap needs, tested in this order: the player between leapMinRange and leapMaxRange, the
// player within minimumAttackAngle of the enemy's facing, and a clear view (viewClear).
class LeapinEnemyAI : public AIStateMachine {
  UC_COMPONENT(LeapinEnemyAI, AIStateMachine)

public:
  engine::LayerMask mask;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  bool PlayerClose() override;
  void TurnFinished() override;
  void AttackFinished() override;

  bool LeapPossible();
  // The enemy's body, swept towards the player, first touches the object named "Trigger" that
  // the player carries; anything else in the way (a wall, another enemy), or no body, is no view.
  bool viewClear();
};

}  // namespace game
