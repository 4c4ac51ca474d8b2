#pragma once

#include "game/ai/ai_state.h"

namespace game {

// The boss's stomp: plays "StompAttack"; AttackFinished once leapTime is past.
class StompAttack : public AIState {
public:
  const char* name() const override { return "StompAttack"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
};

}  // namespace game
