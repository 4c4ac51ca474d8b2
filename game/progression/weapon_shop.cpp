/*
 * Lets the player page through weapons, read about them and pay for them with orbs. UpdateShop
 * copies ownership from the settings store into purchasedWeapons, and the other steps ask Owns,
 * which reads that map. A page change runs ShowChosenWeapon, which keeps the page in
 * currentWeaponSelection; SelectWeapon and ConfirmWeaponPurchase act on that kept page and do
 * nothing until one is set. A purchase writes to the store first and then calls UpdateShop, which
 * brings the map and the price labels into line.
 */
#include "game/progression/weapon_shop.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/enum_desc.h"
#include "framework/inventory/item_type.h"
#include "framework/weapons/weapon.h"
#include "game/common/find_including_hidden.h"
#include "game/common/first_below.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_progress.h"
#include "game/flow/settings_x.h"
#include "game/progression/price_colour.h"
#include "game/progression/weapon_selection.h"
#include "game/progression/weapon_stats.h"
#include "game/progression/weapon_type_item_pair_dictionary.h"

namespace game {

namespace {
// None is listed too, so a page left at WeaponSelection's default type counts as owned: its price
// is hidden and it is not put up for sale.
constexpr WeaponTypes kFreeWeapons[] = {WeaponTypes::LaserPistol, WeaponTypes::Pistol, WeaponTypes::Shotgun01,
                                        WeaponTypes::None};

void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}
}  // namespace

void WeaponShop::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("weaponSelections", weaponSelections);
  v("currentWeaponDescription", currentWeaponDescription);
  v("purchaseButtonText", purchaseButtonText);
  v("currentWeaponSprite", currentWeaponSprite);
  v.State("currentWeaponSelection", currentWeaponSelection);
  v("weaponMenu", weaponMenu);
  v("weaponBuyConfirmation", weaponBuyConfirmation);
  v("equipMenu", equipMenu);
  v("notEnoughOrbs", notEnoughOrbs);
  v("currentOrbs", currentOrbs);
  v.Op<&WeaponShop::UpdateShop>("UpdateShop");
  v.Op<&WeaponShop::ShowChosenWeapon>("ShowChosenWeapon");
  v.Op<&WeaponShop::SelectWeapon>("SelectWeapon");
  v.Op<&WeaponShop::ConfirmWeaponPurchase>("ConfirmWeaponPurchase");
}

void WeaponShop::Awake() {
  for (int weapon = 0; weapon < kWeaponTypeCount; ++weapon) purchasedWeapons[static_cast<WeaponTypes>(weapon)] = false;
  UpdateShop();
  // The page on show follows the list wherever it is moved.
  if (weaponSelections) pageToken_ = weaponSelections->onPageChanged.Add([this](int) { ShowChosenWeapon(); }, this);
}

void WeaponShop::OnEnable() { UpdateShop(); }

void WeaponShop::Start() { ShowChosenWeapon(); }

void WeaponShop::Update() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  if (currentOrbs) currentOrbs->SetText(std::to_string(manager->totalOrbsGathered));
  // Each price still on show reads at a glance as one the orbs held pay or not.
  pages_.clear();
  gameObject().GetComponentsInChildren<WeaponSelection>(pages_, true);
  for (WeaponSelection* page : pages_) {
    // UpdateShop has hidden the label of an owned weapon, so there is nothing to colour.
    if (!page->price || Owns(page->weaponType)) continue;
    if (engine::Text* label = FirstBelow<engine::Text>(*page->price)) {
      ShowAffordability(*label, page->priceInt, manager->totalOrbsGathered);
    }
  }
}

// A type with no entry counts as not owned. Using find keeps the lookup from adding an entry,
// which operator[] would do.
bool WeaponShop::Owns(WeaponTypes weapon) const {
  auto it = purchasedWeapons.find(weapon);
  return it != purchasedWeapons.end() && it->second;
}

void WeaponShop::UpdateShop() {
  engine::SettingsStore& stored = world()->settings();
  for (int weapon = 0; weapon < kWeaponTypeCount; ++weapon) {
    const auto type = static_cast<WeaponTypes>(weapon);
    purchasedWeapons[type] = SettingsX::GetBool(stored, engine::EnumName(type), false);
  }
  // Must follow the loop above: a free weapon with nothing stored reads as false there, and this
  // puts it back to owned.
  for (WeaponTypes free : kFreeWeapons) purchasedWeapons[free] = true;
  std::vector<WeaponSelection*> pages;
  gameObject().GetComponentsInChildren<WeaponSelection>(pages, true);
  for (WeaponSelection* page : pages) {
    if (Owns(page->weaponType) && page->price) page->price->SetActive(false);
  }
}

void WeaponShop::ShowChosenWeapon() {
  engine::GameObject* page = weaponSelections ? weaponSelections->currentPageObject() : nullptr;
  WeaponSelection* selection = page ? page->GetComponent<WeaponSelection>() : nullptr;
  // With no page to show, the previous choice and its texts stay as they were.
  if (!selection) return;
  currentWeaponSelection = selection;
  if (currentWeaponDescription) currentWeaponDescription->SetText(DescriptionOf(*selection));
  if (currentWeaponSprite) currentWeaponSprite->SetPicture(selection->weaponSprite);
  if (purchaseButtonText) purchaseButtonText->SetText(Owns(selection->weaponType) ? "SELECT" : "PURCHASE");
}

std::string WeaponShop::DescriptionOf(const WeaponSelection& page) const {
  // The player carries every weapon, hidden or not, as an object named after its type.
  GameManager* manager = GameManager::instance();
  // The manager's player comes first; the search by name covers a scene where the manager is
  // absent or holds no player yet.
  engine::GameObject* player = manager && manager->player ? manager->player.get() : FindIncludingHidden(*world(), "Player");
  if (!player) return page.description;
  const std::string name(engine::EnumName(page.weaponType));
  std::vector<fw::Weapon*> weapons;
  player->GetComponentsInChildren<fw::Weapon>(weapons, true);
  const fw::UnitBankType* bank = nullptr;
  if (manager && manager->weaponDictionary) {
    const auto& items = manager->weaponDictionary->weaponIconsDictionary;
    // The cast gives null for an item type that is not a unit bank, and StatsOf then leaves the
    // rounds at their defaults.
    if (auto it = items.find(page.weaponType); it != items.end()) bank = dynamic_cast<const fw::UnitBankType*>(it->second.get());
  }
  for (const fw::Weapon* weapon : weapons) {
    if (weapon->gameObject().name() != name) continue;
    // A matching object without a shooter yields no stats, so the loop goes on to the next one; if
    // none fits, the page's own text is returned with its placeholders unfilled.
    if (std::optional<WeaponStats> stats = StatsOf(weapon->gameObject(), bank)) return FillWeaponStats(page.description, *stats);
  }
  return page.description;
}

void WeaponShop::SelectWeapon() {
  WeaponSelection* selection = currentWeaponSelection.get();
  if (!selection) return;
  // Hidden before the ownership test because both outcomes put another panel in its place.
  Show(weaponMenu, false);
  if (Owns(selection->weaponType)) {
    Show(equipMenu, true);
    return;
  }
  Show(weaponBuyConfirmation, true);
  if (!weaponBuyConfirmation) return;
  if (engine::Text* question = FirstBelow<engine::Text>(*weaponBuyConfirmation)) {
    question->SetText("Are you sure you want to buy this weapon for <color='red'>" + std::to_string(selection->priceInt) +
                      "</color> orbs?");
  }
  if (engine::Image* picture = FirstBelow<engine::Image>(*weaponBuyConfirmation)) {
    picture->SetPicture(selection->weaponSprite);
  }
}

void WeaponShop::ConfirmWeaponPurchase() {
  GameManager* manager = GameManager::instance();
  WeaponSelection* selection = currentWeaponSelection.get();
  if (!manager || !selection) return;
  // A weapon owned already is not sold twice: it goes to the loadout as the main button sends it.
  if (Owns(selection->weaponType)) {
    Show(equipMenu, true);
    return;
  }
  // Widened so that the subtraction cannot overflow an int. With 120 orbs and a price of 150 this
  // gives -30 and the refusal panel opens; with exactly 150 it gives 0 and the purchase goes
  // through.
  const long long left = static_cast<long long>(manager->totalOrbsGathered) - selection->priceInt;
  if (left < 0) {
    Show(notEnoughOrbs, true);
    return;
  }
  engine::SettingsStore& stored = world()->settings();
  // The order matters from here on: the orbs and the ownership flag are both written before
  // SaveData, and UpdateShop comes after the flag because it rereads ownership from the store and
  // would otherwise still find the weapon unowned.
  manager->totalOrbsGathered = static_cast<int>(left);
  stored.SetInt("TotalOrbsGathered", manager->totalOrbsGathered);
  SettingsX::SetBool(stored, engine::EnumName(selection->weaponType), true);
  manager->SaveData();
  UpdateShop();
  Show(equipMenu, true);
}

}  // namespace game
