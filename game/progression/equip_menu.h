#pragma once

// The loadout panel of the weapon shop: five slot pictures, each a button that puts the shop's
// shown weapon in that slot. A weapon already in another slot trades places with the chosen slot's
// weapon, so no weapon stands in two slots; otherwise the chosen slot's weapon leaves the loadout.
// The change is saved at once; 0.7 seconds later the panel closes back to the shop, and slot
// presses meanwhile are ignored.

#include <array>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "game/common/enums.h"
#include "game/progression/weapon_type_sprite_pairs.h"

namespace game {

class WeaponShop;

class EquipMenu : public engine::Behaviour {
  UC_COMPONENT(EquipMenu, engine::Behaviour)

public:
  std::array<engine::Ref<engine::Image>, kLoadoutSlots> slots;
  engine::Ref<WeaponShop> weaponShop;
  engine::AssetRef<WeaponTypeSpritePairs> weaponIcons;
  engine::Ref<engine::GameObject> mainWeaponShop;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // A slot button, with its slot number 0 to 4.
  void ChooseSlot(int slotNumber);
  void UpdateVisualSlots();

  bool isChanginWeapon() const { return isChanginWeapon_; }

private:
  engine::Routine ChangeSlot(int slotNumber);

  bool isChanginWeapon_ = false;
};

}  // namespace game
