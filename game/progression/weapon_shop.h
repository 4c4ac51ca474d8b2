#pragma once

// The spawn room's weapon shop: the player pages through the weapons, buys the ones not owned yet
// with orbs and sends an owned one to the loadout panel (EquipMenu) to fill a slot. Ownership is a
// stored boolean per weapon type, read afresh on every refresh; the LaserPistol, the Pistol and the
// Shotgun01 are free. The spawn-room routine waits on this shop until the player closes it.

#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_snap_list.h"
#include "engine/ui/text.h"
#include "game/common/enums.h"

namespace game {

class WeaponSelection;

class WeaponShop : public engine::Behaviour {
  UC_COMPONENT(WeaponShop, engine::Behaviour)

public:
  engine::Ref<engine::ScrollSnapList> weaponSelections;  // one page per weapon, each with a WeaponSelection
  engine::Ref<engine::Text> currentWeaponDescription;
  engine::Ref<engine::Text> purchaseButtonText;  // "SELECT" or "PURCHASE"
  engine::Ref<engine::Image> currentWeaponSprite;
  engine::Ref<WeaponSelection> currentWeaponSelection;  // the page shown
  engine::Ref<engine::GameObject> weaponMenu;
  engine::Ref<engine::GameObject> weaponBuyConfirmation;  // a text and an image below it
  engine::Ref<engine::GameObject> equipMenu;
  engine::Ref<engine::GameObject> notEnoughOrbs;
  engine::Ref<engine::Text> currentOrbs;
  std::map<WeaponTypes, bool> purchasedWeapons;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void UpdateShop();
  void ShowChosenWeapon();
  // The main button: the loadout panel for an owned weapon, the purchase question otherwise.
  void SelectWeapon();
  // The purchase question's yes.
  void ConfirmWeaponPurchase();

  bool Owns(WeaponTypes weapon) const;

private:
  // The page's description with its weapon's numbers filled in (weapon_stats.h).
  std::string DescriptionOf(const WeaponSelection& page) const;

  engine::Event<int>::Token pageToken_;
  std::vector<WeaponSelection*> pages_;  // kept to look the pages up without allocating each frame
};

}  // namespace game
