/*
 * Rebuilds the weapon menu from the local player's inventory each time the object is enabled and
 * clears it on disable, so the rounds shown are those at the moment of opening. The item's name
 * ties the steps together: it finds the icon, names the menu entry, and is what a confirmed choice
 * hands to the local player.
 */
#include "game/player/weapon_selector.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/common/first_below.h"
#include "game/flow/game_manager.h"
#include "game/player/weapon_parts.h"
#include "game/progression/weapon_icons.h"

namespace game {

void WeaponSelector::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("weaponUiTemplate", weaponUiTemplate);
  v("weaponMenu", weaponMenu);
  v("weaponIcons", weaponIcons);
  v.Op<&WeaponSelector::SelectCurrentActiveWeapon>("SelectCurrentActiveWeapon");
}

void WeaponSelector::Awake() { gameObject().SetActive(false); }

void WeaponSelector::OnEnable() {
  if (GameManager* manager = GameManager::instance()) manager->PauseGame();
  ListCarriedWeapons();
}

void WeaponSelector::OnDisable() {
  if (GameManager* manager = GameManager::instance()) manager->UnpauseGame();
  // ListCarriedWeapons only appends, so without this the next opening would add a second set of
  // pages.
  if (weaponMenu) weaponMenu->RemoveAllEntries();
}

void WeaponSelector::ListCarriedWeapons() {
  fw::LocalPlayer* local = fw::LocalPlayer::Of(*world());
  fw::Inventory* inventory = local ? local->inventory() : nullptr;
  if (!inventory || !weaponMenu || !weaponUiTemplate || !weaponIcons) return;
  for (fw::ItemInstance* bank : inventory->UnitBanks()) {
    const std::string name = bank->name();
    engine::AssetRef<engine::Texture> icon = weaponIcons->IconOf(name);
    if (!icon) continue;
    engine::GameObject* entry = world()->Instantiate(*weaponUiTemplate);
    // The loop over the pages below and SelectCurrentActiveWeapon both recognise the weapon by
    // this name.
    entry->SetName(name);
    entry->SetActive(true);
    const auto& children = entry->transform().children();
    // An entry whose first child is missing or has no image is still listed, only without its
    // picture.
    if (engine::Image* picture = children.empty() ? nullptr : children.front()->gameObject().GetComponent<engine::Image>()) {
      picture->SetPicture(icon);
    }
    if (engine::Text* rounds = FirstBelow<engine::Text>(*entry)) {
      rounds->SetText(name == "LaserPistol" ? "INF."
                                            : std::to_string(bank->count) + "/" + std::to_string(bank->capacity()));
    }
    weaponMenu->AddEntry(*entry);
  }
  const std::string inHand = local->currentWeaponName();
  // Searched by name because banks without an icon get no page, so a bank's place in the inventory
  // need not be its page number.
  for (int page = 0; page < weaponMenu->pageCount(); ++page) {
    if (weaponMenu->PageObject(page)->name() == inHand) weaponMenu->GoToPage(page);
  }
}

void WeaponSelector::SelectCurrentActiveWeapon() {
  fw::LocalPlayer* local = fw::LocalPlayer::Of(*world());
  engine::GameObject* page = weaponMenu ? weaponMenu->currentPageObject() : nullptr;
  // Confirming the weapon already in hand stops here, so its flash and transform objects are not
  // hidden with no change to follow.
  if (!local || !page || page->name() == local->currentWeaponName()) return;
  HideFlashAndTransform(*world(), local->currentWeaponName());
  local->SetWeaponByName(page->name());
}

}  // namespace game
