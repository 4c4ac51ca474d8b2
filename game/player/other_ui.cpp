#include "game/player/other_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "game/progression/weapon_icons.h"

namespace game {

namespace {

// Counters show whole numbers, cut toward zero: 37.9 of 100 reads "37/100". Values beyond any
// sensible count (content or a reward gone wild) show as the largest count instead of overflowing.
long long WholeNumber(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<long long>(std::clamp(value, -1e15f, 1e15f));
}

std::string OutOf(float value, float maximum) {
  return std::to_string(WholeNumber(value)) + "/" + std::to_string(WholeNumber(maximum));
}

}  // namespace

void OtherUI::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("ammoGauge", ammoGauge);
  v("health", health);
  v("armor", armor);
  v("orbsText", orbsText);
  v("currentWeapon", currentWeapon);
  v("weaponIcons", weaponIcons);
  v.State("playerHealth", playerHealth_);
  v.Op<&OtherUI::WeaponSelectPressed>("WeaponSelectPressed");
}

void OtherUI::Start() {
  engine::GameObject* player = world()->Find("Player");
  playerHealth_.Reset(player ? player->GetComponent<fw::PlayerDamageHandler>() : nullptr);
}

void OtherUI::Update() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  ShowAmmunition();
  if (orbsText) orbsText->SetText(std::to_string(manager->totalOrbsGathered));
  if (!playerHealth_) {
    // The player may have been hidden when the HUD first ran (the hub hides it behind its menu).
    if (fw::LocalPlayer* local = fw::LocalPlayer::Of(*world())) playerHealth_.Reset(local->damageHandler());
  }
  if (fw::PlayerDamageHandler* body = playerHealth_.get()) {
    if (armor) armor->SetText(OutOf(body->armor, body->maxArmor));
    if (health) health->SetText(OutOf(body->currentHealth, body->maxHealth));
  }
  ShowWeaponPicture();
}

void OtherUI::ShowAmmunition() {
  GameManager& manager = *GameManager::instance();
  fw::LocalPlayer* local = fw::LocalPlayer::Of(*world());
  if (!local) return;
  if (local->currentWeaponName() == "LaserPistol" || manager.hasInfiniteAmmoOnFloor) {
    if (ammoGauge) ammoGauge->SetText("INF.");
    if (manager.hasInfiniteAmmoOnFloor && local->inventory()) {
      for (fw::ItemInstance* bank : local->inventory()->UnitBanks()) bank->count = 1000;
    }
    return;
  }
  float maximum = static_cast<float>(local->currentWeaponMaxAmmoCount());
  if (manager.hasPlusAmmoRoom) maximum *= 1.2f;
  if (ammoGauge) ammoGauge->SetText(OutOf(static_cast<float>(local->currentWeaponAmmoCount()), maximum));
}

void OtherUI::ShowWeaponPicture() {
  if (!currentWeapon) return;
  fw::LocalPlayer* local = fw::LocalPlayer::Of(*world());
  const std::string weapon = local ? local->currentWeaponName() : std::string();
  currentWeapon->SetPicture(weapon.empty() || !weaponIcons ? engine::AssetRef<engine::Texture>()
                                                            : weaponIcons->IconOf(weapon));
  // An image with no picture is drawn as a plain box of its colour; with empty hands the slot
  // stands empty instead.
  currentWeapon->gameObject().SetActive(bool(currentWeapon->picture));
}

void OtherUI::WeaponSelectPressed() {
  if (GameManager* manager = GameManager::instance()) manager->PauseGame();
}

}  // namespace game
