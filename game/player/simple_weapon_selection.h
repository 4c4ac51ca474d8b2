#pragma once

// One button of the fixed weapon menu: it stands for one weapon and is uncovered when the menu
// opens while the player carries that weapon, with its rounds beside it ("INF." for the
// LaserPistol and on a floor of infinite ammunition; the ammunition rune shows 1.2 times the
// capacity). Pressing it closes the menu, unpauses and puts that weapon in hand.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace game {

class SimpleWeaponSelection : public engine::Behaviour {
  UC_COMPONENT(SimpleWeaponSelection, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> weaponSelectionMenu;
  std::string weaponName;
  engine::Ref<engine::Image> blockingImage;  // covers the button while the weapon is not carried
  engine::Ref<engine::GameObject> ammoInfo;  // holds the text of the rounds

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

  void SelectWeapon();

  bool available() const { return available_; }

private:
  bool available_ = false;
};

// A number as the fixed menu prints a capacity: at most 7 significant digits, no trailing zeros
// (14.4, 7.2, 12).
std::string ShortDecimal(float value);

}  // namespace game
