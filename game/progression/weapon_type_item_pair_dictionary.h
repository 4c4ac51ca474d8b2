#pragma once

#include <map>
#include <vector>

#include "engine/core/asset.h"
#include "framework/inventory/item_type.h"
#include "game/common/enums.h"

namespace game {

struct WeaponTypeItemPair {
  static constexpr const char* kTypeName = "WeaponTypeItemPair";
  engine::AssetRef<fw::ItemType> weapon;
  WeaponTypes weaponType = WeaponTypes::None;
  void Fields(engine::FieldVisitor& v) {
    v("weapon", weapon);
    v("weaponType", weaponType);
  }
};

// Joins the game's weapon types to the framework's item types: arming gives the player the item
// each loadout slot's weapon type maps to.
class WeaponTypeItemPairDictionary : public engine::DataAsset {
  UC_ASSET(WeaponTypeItemPairDictionary, engine::DataAsset, "data")

public:
  std::vector<WeaponTypeItemPair> weaponTypeItemPairs;
  std::map<WeaponTypes, engine::AssetRef<fw::ItemType>> weaponIconsDictionary;  // built on enable

  void Fields(engine::FieldVisitor& v) override { v("weaponTypeItemPairs", weaponTypeItemPairs); }
  void OnEnable() override;

  // The item type of a weapon type; none when it has no entry (None, or a value outside the enumeration).
  engine::AssetRef<fw::ItemType> ItemOf(WeaponTypes weapon) const;
};

}  // namespace game
