#pragma once

#include "framework/damage/player_damage_handler.h"

namespace game {

// The player's damage handler: on creation the Health and Armor skills raise its maximums and it
// takes the health and armour carried from the last floor (0 means "start full"); its death sends
// the player back to the hub (or replays the floor) through the game manager.
class MyPlayerDamageHandler : public fw::PlayerDamageHandler {
  UC_COMPONENT(MyPlayerDamageHandler, fw::PlayerDamageHandler)

public:
  using fw::PlayerDamageHandler::Damage;

  void Prepare() override;
  // The health and armour the game manager carried from the last floor, 0 meaning "start full".
  void TakeCarriedHealthAndArmor();
  void Damage(float damage) override;
  void Die() override;
};

}  // namespace game
