/*
 * Indexes the listed weapon pictures in a map when the asset is enabled, reporting entries that
 * clash or are absent; SpriteOf then reads only the map.
 */
#include "game/progression/weapon_type_sprite_pairs.h"

#include "engine/reflect/enum_desc.h"

namespace game {

void WeaponTypeSpritePairs::OnEnable() {
  ClearProblems();
  weaponIconsDictionary.clear();
  for (size_t i = 0; i < weaponTypeItemPairs.size(); ++i) {
    const WeaponTypeSpritePair& pair = weaponTypeItemPairs[i];
    // The first picture listed for a type wins; later ones are reported by index and dropped.
    if (!weaponIconsDictionary.emplace(pair.weaponType, pair.sprite).second) {
      ReportProblem("weaponTypeItemPairs[" + std::to_string(i) + "].weaponType",
                    engine::EnumName(pair.weaponType) + " has a picture already; a weapon type appears once");
    }
  }
  // Only reports: the asset stays usable, and SpriteOf(None) returns an empty reference.
  if (!weaponIconsDictionary.count(WeaponTypes::None)) {
    ReportProblem("weaponTypeItemPairs", "holds no picture for None, which an empty loadout slot shows");
  }
}

engine::AssetRef<engine::Texture> WeaponTypeSpritePairs::SpriteOf(WeaponTypes weapon) const {
  auto it = weaponIconsDictionary.find(weapon);
  return it == weaponIconsDictionary.end() ? engine::AssetRef<engine::Texture>() : it->second;
}

}  // namespace game
