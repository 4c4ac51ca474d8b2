#pragma once

#include "game/ai/ai_state.h"

namespace game {

// Runs through the player to the waypoint the enemy's kind chose, at speedMultiplicationValue times
// its speed, with a shout and its charge contact volume on; AttackFinished once chargeTime has
// passed. Exit gives back the walking speed and puts the volume away.
class Charge : public AIState {
public:
  const char* name() const override { return "Charge"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
  void ExitState(AIStateMachine& sm) override;
};

}  // namespace game
