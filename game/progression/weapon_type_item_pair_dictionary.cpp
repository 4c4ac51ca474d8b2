/*
 * Indexes the listed weapon and item pairs in a map when the asset is enabled; ItemOf searches
 * only that map, so edits to the list show after the next OnEnable.
 */
#include "game/progression/weapon_type_item_pair_dictionary.h"

#include "engine/reflect/enum_desc.h"

namespace game {

void WeaponTypeItemPairDictionary::OnEnable() {
  ClearProblems();
  weaponIconsDictionary.clear();
  for (size_t i = 0; i < weaponTypeItemPairs.size(); ++i) {
    const WeaponTypeItemPair& pair = weaponTypeItemPairs[i];
    // emplace keeps the first entry: with Pistol at 0 and 2, entry 0 stays and index 2 is
    // reported.
    if (!weaponIconsDictionary.emplace(pair.weaponType, pair.weapon).second) {
      ReportProblem("weaponTypeItemPairs[" + std::to_string(i) + "].weaponType",
                    engine::EnumName(pair.weaponType) + " is paired already; a weapon type appears once");
    }
  }
}

engine::AssetRef<fw::ItemType> WeaponTypeItemPairDictionary::ItemOf(WeaponTypes weapon) const {
  auto it = weaponIconsDictionary.find(weapon);
  return it == weaponIconsDictionary.end() ? engine::AssetRef<fw::ItemType>() : it->second;
}

}  // namespace game
