#pragma once

#include <map>
#include <vector>

#include "engine/core/asset.h"
#include "framework/inventory/item_type.h"

namespace game {

struct WeaponAmmoToGive {
  static constexpr const char* kTypeName = "WeaponAmmoToGive";
  engine::AssetRef<fw::ItemType> weapon;  // a weapon's unit bank type
  int ammo = 0;                           // units given to that bank
  void Fields(engine::FieldVisitor& v) {
    v("weapon", weapon);
    v("ammo", ammo, engine::Range(0, 100000));
  }
};

// How much ammunition a box (and the bullets reward) gives each weapon, and how much a health
// pack heals: the small and the big pickups each read their own asset.
class AmmoToGive : public engine::DataAsset {
  UC_ASSET(AmmoToGive, engine::DataAsset, "data")

public:
  std::vector<WeaponAmmoToGive> ammoToGiveByITems;
  std::map<const fw::ItemType*, int> ammoToGiveByItemsDictionary;  // built on enable
  int health = 0;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

  // The units for a bank of this item type; none when the table has no entry for it.
  const int* AmmoFor(const fw::ItemType* weapon) const;
};

struct AddAmmoForWeapon {
  static constexpr const char* kTypeName = "AddAmmoForWeapon";
  engine::AssetRef<fw::ItemType> weapon;
  int amount = 0;
  void Fields(engine::FieldVisitor& v) {
    v("weapon", weapon);
    v("amount", amount, engine::Range(0, 100000));
  }
};

// The same shape as AmmoToGive under other names. Content may carry it; nothing in play reads it.
class HowMuchForPickup : public engine::DataAsset {
  UC_ASSET(HowMuchForPickup, engine::DataAsset, "data")

public:
  std::vector<AddAmmoForWeapon> addAmmoForWeapons;
  std::map<const fw::ItemType*, int> addAmmoForWeaponsDictionary;  // built on enable
  int healthAdd = 0;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace game
