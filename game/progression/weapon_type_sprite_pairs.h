#pragma once

#include <map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render_data/texture.h"
#include "game/common/enums.h"

namespace game {

struct WeaponTypeSpritePair {
  static constexpr const char* kTypeName = "WeaponTypeSpritePair";
  WeaponTypes weaponType = WeaponTypes::None;
  engine::AssetRef<engine::Texture> sprite;
  void Fields(engine::FieldVisitor& v) {
    v("weaponType", weaponType);
    v("sprite", sprite);
  }
};

// The picture of each weapon type in a loadout slot; None is the picture of an empty slot, so it
// must be there.
class WeaponTypeSpritePairs : public engine::DataAsset {
  UC_ASSET(WeaponTypeSpritePairs, engine::DataAsset, "data")

public:
  std::vector<WeaponTypeSpritePair> weaponTypeItemPairs;
  std::map<WeaponTypes, engine::AssetRef<engine::Texture>> weaponIconsDictionary;  // built on enable

  void Fields(engine::FieldVisitor& v) override { v("weaponTypeItemPairs", weaponTypeItemPairs); }
  void OnEnable() override;

  // The picture of a weapon type; none for a type without one (a stored slot naming no weapon).
  engine::AssetRef<engine::Texture> SpriteOf(WeaponTypes weapon) const;
};

}  // namespace game
