#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render_data/texture.h"
#include "framework/inventory/item_type.h"

namespace game {

struct WeaponIcon {
  static constexpr const char* kTypeName = "WeaponIcon";
  engine::AssetRef<fw::ItemType> weaponType;
  engine::AssetRef<engine::Texture> weaponSprite;
  void Fields(engine::FieldVisitor& v) {
    v("weaponType", weaponType);
    v("weaponSprite", weaponSprite);
  }
};

// The picture of each carried weapon's item type, for the HUD and the paged weapon menu.
class WeaponIcons : public engine::DataAsset {
  UC_ASSET(WeaponIcons, engine::DataAsset, "data")

public:
  std::vector<WeaponIcon> weaponIcons;
  // Item type name -> picture; built when the asset is enabled.
  std::map<std::string, engine::AssetRef<engine::Texture>, std::less<>> weaponIconsDictionary;

  void Fields(engine::FieldVisitor& v) override { v("weaponIcons", weaponIcons); }
  void OnEnable() override;

  // The picture of the item type of that name; none when it has no entry.
  engine::AssetRef<engine::Texture> IconOf(std::string_view itemTypeName) const;
};

}  // namespace game
