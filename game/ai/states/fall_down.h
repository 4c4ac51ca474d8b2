#pragma once

#include "game/ai/ai_state.h"

namespace game {

// Drops the enemy at a unit per second until ground of the "ground" layer (8) is within half a
// unit below it, then sets it down there and raises FallenDown. Ground on any other layer does not
// stop the fall.
class FallDown : public AIState {
public:
  static constexpr int kGroundMask = 1 << 8;
  static constexpr float kReach = 0.5f;
  // The ray starts a little above the enemy's feet: a ray that starts exactly on a surface misses it.
  static constexpr float kRayLift = 0.05f;

  const char* name() const override { return "FallDown"; }
  void UpdateState(AIStateMachine& sm) override;
};

}  // namespace game
