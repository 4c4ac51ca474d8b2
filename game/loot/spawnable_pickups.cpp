/*
 * Exposes the pickup templates to the field visitor and checks them when the asset is enabled.
 * Gaps are reported as problems of the asset and nothing is filled in or removed.
 */
#include "game/loot/spawnable_pickups.h"

#include <string>

namespace game {

void SpawnablePickups::Fields(engine::FieldVisitor& v) {
  v("orbPickup", orbPickup);
  v("armorPikup", armorPikup);
  v("healthPickup", healthPickup);
  v("smallAmmoPickup", smallAmmoPickup);
  v("bigAmmoPickup", bigAmmoPickup);
  v("weapons", weapons);
  v("runes", runes);
  v("powerups", powerups);
}

namespace {

void RequireList(SpawnablePickups& asset, const std::vector<engine::Ref<engine::GameObject>>& list, const char* field) {
  if (list.empty()) asset.ReportProblem(field, "is empty; a drop that reaches it needs at least one pickup template");
  for (size_t i = 0; i < list.size(); ++i) {
    // The index goes into the report, as in "weapons[2]", so the empty entry can be found in the
    // content.
    if (!list[i]) asset.ReportProblem(std::string(field) + "[" + std::to_string(i) + "]", "names no pickup template");
  }
}

}  // namespace

void SpawnablePickups::OnEnable() {
  // Cleared first, so enabling the asset again does not repeat earlier reports.
  ClearProblems();
  const std::pair<const char*, const engine::Ref<engine::GameObject>*> single[] = {
      {"orbPickup", &orbPickup},         {"armorPikup", &armorPikup},       {"healthPickup", &healthPickup},
      {"smallAmmoPickup", &smallAmmoPickup}, {"bigAmmoPickup", &bigAmmoPickup}};
  for (const auto& [field, pickup] : single) {
    if (!*pickup) ReportProblem(field, "names no pickup template");
  }
  RequireList(*this, weapons, "weapons");
  RequireList(*this, powerups, "powerups");
}

}  // namespace game
