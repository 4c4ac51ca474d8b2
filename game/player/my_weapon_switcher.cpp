/*
 * Keeps one child icon in step with the weapon the local player holds. Awake indexes the children
 * by name and registers as a listener, Start registers again and sets the first icon, and
 * OnStop_SetWeapon swaps the icon at later weapon changes.
 */
#include "game/player/my_weapon_switcher.h"

#include "engine/core/world.h"
#include "framework/player/local_player.h"

namespace game {

void MyWeaponSwitcher::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("currentEnabledWeapon", currentEnabledWeapon_);
  v.Op<&MyWeaponSwitcher::OnStop_SetWeapon>("OnStop_SetWeapon");
}

void MyWeaponSwitcher::Awake() {
  for (engine::Transform* child : transform().children()) {
    // emplace keeps the first of two children with the same name; a later duplicate is not
    // indexed.
    weaponIcons.emplace(child->gameObject().name(), &child->gameObject());
  }
  ListenToThePlayer();
}

void MyWeaponSwitcher::Start() {
  // The rig may wake before the player of its first scene; the player then is there by now.
  ListenToThePlayer();
  OnStop_SetWeapon();
}

void MyWeaponSwitcher::ListenToThePlayer() {
  if (fw::LocalPlayer* local = fw::LocalPlayer::Of(*world())) local->AddListener(*this);
}

void MyWeaponSwitcher::OnStop_SetWeapon() {
  // The old icon goes first, so the early returns below end with no current icon.
  if (currentEnabledWeapon_) currentEnabledWeapon_->SetActive(false);
  currentEnabledWeapon_.Reset();
  fw::LocalPlayer* local = fw::LocalPlayer::Of(*world());
  const std::string weapon = local ? local->currentWeaponName() : std::string();
  if (weapon.empty()) return;
  auto it = weaponIcons.find(weapon);
  if (it == weaponIcons.end() || !it->second) return;
  it->second->SetActive(true);
  currentEnabledWeapon_ = it->second;
}

}  // namespace game
