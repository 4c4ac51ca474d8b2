#pragma once

// The paged weapon menu: opening it pauses the game and lists every carried weapon that has an
// icon, one page each with its rounds ("INF." for the LaserPistol), starting on the weapon in
// hand; confirming puts the page's weapon in hand. Closing it unpauses and empties the list. The
// menu hides itself when it is made, and is opened by activating it.

#include "engine/core/behaviour.h"
#include "engine/ui/scroll_snap_list.h"
#include "game/progression/weapon_icons.h"

namespace game {

class WeaponSelector : public engine::Behaviour {
  UC_COMPONENT(WeaponSelector, engine::Behaviour)

public:
  // One entry: an image as its first child and a text somewhere below it.
  engine::Ref<engine::GameObject> weaponUiTemplate;
  engine::Ref<engine::ScrollSnapList> weaponMenu;
  engine::AssetRef<WeaponIcons> weaponIcons;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SelectCurrentActiveWeapon();

private:
  void ListCarriedWeapons();
};

}  // namespace game
