#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fw {
class PlayerDamageHandler;
}

namespace game {

class WeaponIcons;

// The HUD's counters: rounds of the weapon in hand, health, armour and orbs, with the picture of
// the weapon in hand. While the infinite-ammunition rune lasts it also keeps every carried weapon
// loaded with 1000 rounds.
class OtherUI : public engine::Behaviour {
  UC_COMPONENT(OtherUI, engine::Behaviour)

public:
  engine::Ref<engine::Text> ammoGauge;
  engine::Ref<engine::Text> health;
  engine::Ref<engine::Text> armor;
  engine::Ref<engine::Text> orbsText;
  engine::Ref<engine::Image> currentWeapon;
  engine::AssetRef<WeaponIcons> weaponIcons;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The overlay's weapon-select control: pauses the game.
  void WeaponSelectPressed();

private:
  void ShowAmmunition();
  void ShowWeaponPicture();

  engine::Ref<fw::PlayerDamageHandler> playerHealth_;
};

}  // namespace game
