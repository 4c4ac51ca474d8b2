/*
 * Turns the asset's list of item types and pictures into a map keyed by item type name, which
 * IconOf searches. A faulty entry is reported and skipped, and the rest still load.
 */
#include "game/progression/weapon_icons.h"

namespace game {

void WeaponIcons::OnEnable() {
  ClearProblems();
  // Without this, enabling the asset again would report its own earlier entries as duplicates.
  weaponIconsDictionary.clear();
  for (size_t i = 0; i < weaponIcons.size(); ++i) {
    const WeaponIcon& icon = weaponIcons[i];
    const std::string where = "weaponIcons[" + std::to_string(i) + "].weaponType";
    if (!icon.weaponType) {
      ReportProblem(where, "names no item type");
      continue;
    }
    const std::string name = icon.weaponType->name();
    // emplace leaves an existing key alone, so the first entry for a name keeps its picture.
    if (!weaponIconsDictionary.emplace(name, icon.weaponSprite).second) {
      std::string message = "\"";
      message += name;
      message += "\" has a picture already; an item type appears once";
      ReportProblem(where, message);
    }
  }
}

engine::AssetRef<engine::Texture> WeaponIcons::IconOf(std::string_view itemTypeName) const {
  auto it = weaponIconsDictionary.find(itemTypeName);
  return it == weaponIconsDictionary.end() ? engine::AssetRef<engine::Texture>() : it->second;
}

}  // namespace game
