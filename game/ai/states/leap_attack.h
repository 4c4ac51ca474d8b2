#pragma once

#include "game/ai/ai_state.h"

namespace game {

// A jump at the player: plays "Leap" and runs at twice the speed to where the player stood when it
// began. It lands on reaching the player (or when the clip's LeapFinished says so) and raises
// AttackFinished once leapTime has passed; the walking speed comes back on exit.
class LeapAttack : public AIState {
public:
  const char* name() const override { return "LeapAttack"; }
  void EnterState(AIStateMachine& sm) override;
  void UpdateState(AIStateMachine& sm) override;
  void ExitState(AIStateMachine& sm) override;
};

}  // namespace game
