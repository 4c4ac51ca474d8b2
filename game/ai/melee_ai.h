#pragma once

#include "game/ai/ai_state_machine.h"

namespace game {

// Walks up and hits: chase → (close) turn → melee → turn → melee ... → (player got away) chase.
class MeleeAI : public AIStateMachine {
  UC_COMPONENT(MeleeAI, AIStateMachine)

public:
  void Start() override;
  // Close: stops dead where it stands and turns to strike.
  bool PlayerClose() override;
  void TurnFinished() override;
  void AttackFinished() override;
};

}  // namespace game
