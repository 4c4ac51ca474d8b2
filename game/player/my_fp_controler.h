#pragma once

#include "framework/player/player_controller.h"

namespace game {

// The player's controller with the game's movement rules: the Speed skill raises the acceleration
// setting once on creation and again inside every step, the speed rune adds a hundredth of it, the
// speed power-up doubles it and the heavy-armour rune slows it by 1.3.
class MyFpControler : public fw::PlayerController {
  UC_COMPONENT(MyFpControler, fw::PlayerController)

public:
  void Awake() override;
  float WalkAcceleration() const override;
  float FreeMoveAcceleration() const override;
  float EstimateTopSpeed(float acceleration, float damping) const override;
};

}  // namespace game
