/*
 * Matches one menu button to the weapons the player carries. Each time the button is enabled,
 * OnEnable looks through the inventory's unit banks for weaponName and, on a match, opens the
 * button and writes its rounds; SelectWeapon relies on the available_ flag set there.
 */
#include "game/player/simple_weapon_selection.h"

#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/common/first_below.h"
#include "game/flow/game_manager.h"

namespace game {

std::string ShortDecimal(float value) {
  char text[32];
  // Seven significant digits hide float error, so 12 * 1.2f prints as 14.4, and even a sign and
  // exponent fit in 32 characters.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

void SimpleWeaponSelection::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("weaponSelectionMenu", weaponSelectionMenu);
  v("weaponName", weaponName);
  v("blockingImage", blockingImage);
  v("ammoInfo", ammoInfo);
  v.State("available", available_);
  v.Op<&SimpleWeaponSelection::SelectWeapon>("SelectWeapon");
}

void SimpleWeaponSelection::OnEnable() {
  fw::LocalPlayer* local = fw::LocalPlayer::Of(*world());
  fw::Inventory* inventory = local ? local->inventory() : nullptr;
  GameManager* manager = GameManager::instance();
  if (!inventory || !manager) return;
  for (fw::ItemInstance* bank : inventory->UnitBanks()) {
    // If no bank matches, the loop ends and the button keeps the state it had.
    if (bank->name() != weaponName) continue;
    available_ = true;
    if (blockingImage) blockingImage->gameObject().SetActive(false);
    if (engine::Button* button = GetComponent<engine::Button>()) button->SetInteractable(true);
    if (ammoInfo) {
      ammoInfo->SetActive(true);
      if (engine::Text* rounds = ammoInfo->GetComponentInChildren<engine::Text>(true)) {
        const float shown = manager->hasPlusAmmoRoom ? static_cast<float>(bank->capacity()) * 1.2f
                                                     : static_cast<float>(bank->capacity());
        // With 7 rounds, a capacity of 12 and the ammunition rune this reads 7/14.4.
        rounds->SetText(weaponName == "LaserPistol" || manager->hasInfiniteAmmoOnFloor
                            ? "INF."
                            : std::to_string(bank->count) + "/" + ShortDecimal(shown));
      }
    }
    return;
  }
}

void SimpleWeaponSelection::SelectWeapon() {
  // Returns before anything is closed, so pressing an unavailable weapon leaves the menu and the
  // pause as they are.
  if (!available_) return;
  if (weaponSelectionMenu) weaponSelectionMenu->SetActive(false);
  if (GameManager* manager = GameManager::instance()) manager->UnpauseGame();
  if (fw::LocalPlayer* local = fw::LocalPlayer::Of(*world())) local->SetWeaponByName(weaponName);
}

}  // namespace game
