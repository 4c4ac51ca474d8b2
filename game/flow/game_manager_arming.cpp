// Arming the player when a floor or the hub is ready, and the automatic change away from an empty
// weapon.

#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_names.h"
#include "game/player/weapon_parts.h"
#include "game/progression/weapon_type_item_pair_dictionary.h"

namespace game {

namespace {

// The weapon put in hand: the last filled loadout slot (4 down to 1), else slot 0. A slot outside
// the weapon types counts as filled, as the loadout keeps it; its name then matches no weapon.
WeaponTypes WeaponToHold(const std::array<WeaponTypes, kLoadoutSlots>& loadout) {
  for (int slot = kLoadoutSlots - 1; slot >= 1; --slot) {
    if (loadout[slot] != WeaponTypes::None) return loadout[slot];
  }
  return loadout[0];
}

}  // namespace

engine::Routine GameManager::ArmPlayer() {
  co_await engine::WaitForSeconds{0.1f};
  fw::LocalPlayer* local = localPlayer();
  fw::Inventory* inventory = local ? local->inventory() : nullptr;
  if (!inventory) co_return;
  inventory->Clear();
  if (currentSceneName == kSpawnRoom) {
    local->SetHealth(local->maxHealth());
    if (fw::PlayerDamageHandler* body = local->damageHandler()) body->armor = body->maxArmor;
  }
  if (currentFloorIndex != 0) {
    for (const CarriedWeapon& weapon : previousWeapons) inventory->TryGiveUnitBank(weapon.type, weapon.count);
  } else if (weaponDictionary) {
    for (WeaponTypes weapon : currentSelectedWeapons) {
      if (weapon == WeaponTypes::None) continue;
      if (engine::AssetRef<fw::ItemType> item = weaponDictionary->ItemOf(weapon)) inventory->TryGiveItem(item);
    }
  }
  co_await engine::WaitForSeconds{0.2f};
  // The player may have left the scene during the wait.
  if ((local = localPlayer())) local->SetWeaponByName(engine::EnumName(WeaponToHold(currentSelectedWeapons)));
}

void GameManager::ChangeWeaponOutOfAmmo() {
  isChangingWeaponOutOfAmmo = true;
  StartCoroutine(ChangeWeaponOutOfAmmoRoutine());
}

engine::Routine GameManager::ChangeWeaponOutOfAmmoRoutine() {
  co_await engine::WaitForSeconds{0.5f};
  if (fw::LocalPlayer* local = localPlayer()) {
    HideFlashAndTransform(*world(), local->currentWeaponName());
    local->TrySetNextWeapon();
  }
  co_await engine::WaitForSeconds{0.5f};
  isChangingWeaponOutOfAmmo = false;
}

}  // namespace game
