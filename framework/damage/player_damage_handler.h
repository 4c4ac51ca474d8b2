#pragma once

// The player's damage handler: health as every handler has, and armour. Its death starts the
// player's dead activity (the player stays where it fell, its object shown) and plays the death
// sound on the player; its respawn brings back full health, ends the dead activity and puts the
// player at a random active object tagged "Respawn" when there is one.

#include "framework/damage/damage_handler.h"

namespace fw {

class LocalPlayer;

class PlayerDamageHandler : public DamageHandler {
  UC_COMPONENT(PlayerDamageHandler, DamageHandler)

public:
  float armor = 0;     // armour points
  float maxArmor = 0;  // armour capacity

  void Fields(engine::FieldVisitor& v) override;
  void Die() override;
  void Respawn() override;

  LocalPlayer* player() const;
};

}  // namespace fw
