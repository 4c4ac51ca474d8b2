#include "game/progression/equip_menu.h"

#include <utility>

#include "game/flow/game_manager.h"
#include "game/progression/weapon_selection.h"
#include "game/progression/weapon_shop.h"
#include "game/progression/weapon_type_sprite_pairs.h"

namespace game {

void EquipMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("slots", slots);
  v("weaponShop", weaponShop);
  v("weaponIcons", weaponIcons);
  v("mainWeaponShop", mainWeaponShop);
  v.State("isChanginWeapon", isChanginWeapon_);
  v.Op<&EquipMenu::ChooseSlot>("ChooseSlot");
  v.Op<&EquipMenu::UpdateVisualSlots>("UpdateVisualSlots");
}

void EquipMenu::OnEnable() { UpdateVisualSlots(); }

void EquipMenu::OnDisable() {
  // Closing the shop during a change stops its routine; the next visit starts unblocked.
  isChanginWeapon_ = false;
}

void EquipMenu::ChooseSlot(int slotNumber) {
  // A slot number outside the loadout is a scene's mistake and chooses nothing.
  if (isChanginWeapon_ || slotNumber < 0 || slotNumber >= kLoadoutSlots) return;
  isChanginWeapon_ = true;
  StartCoroutine(ChangeSlot(slotNumber));
}

engine::Routine EquipMenu::ChangeSlot(int slotNumber) {
  GameManager* manager = GameManager::instance();
  WeaponSelection* shown = weaponShop ? weaponShop->currentWeaponSelection.get() : nullptr;
  if (manager && shown) {
    std::array<WeaponTypes, kLoadoutSlots>& loadout = manager->currentSelectedWeapons;
    const WeaponTypes weapon = shown->weaponType;
    int foundIn = -1;
    for (int slot = 0; slot < kLoadoutSlots && foundIn < 0; ++slot) {
      if (loadout[slot] == weapon) foundIn = slot;
    }
    if (foundIn >= 0) {
      std::swap(loadout[foundIn], loadout[slotNumber]);
    } else {
      loadout[slotNumber] = weapon;
    }
    UpdateVisualSlots();
    manager->SaveData();
  }
  co_await engine::WaitForSeconds{0.7f};
  if (mainWeaponShop) mainWeaponShop->SetActive(true);
  isChanginWeapon_ = false;
  if (weaponShop) weaponShop->UpdateShop();
  // Last: hiding the panel ends this routine.
  gameObject().SetActive(false);
}

void EquipMenu::UpdateVisualSlots() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  for (int slot = 0; slot < kLoadoutSlots; ++slot) {
    if (!slots[slot]) continue;
    // A stored slot naming no weapon type finds no picture and shows an empty frame.
    slots[slot]->SetPicture(weaponIcons ? weaponIcons->SpriteOf(manager->currentSelectedWeapons[slot])
                                        : engine::AssetRef<engine::Texture>());
  }
}

}  // namespace game
