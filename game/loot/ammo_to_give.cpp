#include "game/loot/ammo_to_give.h"

#include <string>

namespace game {

namespace {

// Fills a table from its pairs in order; an item type named twice, or a pair naming none, is a
// problem of the asset, and the first entry stands.
template <class Pair, class Asset>
void BuildTable(Asset& asset, const std::vector<Pair>& pairs, int Pair::*amount, const char* field,
                std::map<const fw::ItemType*, int>& table) {
  table.clear();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string where = std::string(field) + "[" + std::to_string(i) + "].weapon";
    const fw::ItemType* weapon = pairs[i].weapon.get();
    if (!weapon) {
      asset.ReportProblem(where, "names no weapon item type");
      continue;
    }
    if (!table.emplace(weapon, pairs[i].*amount).second) {
      asset.ReportProblem(where, weapon->name() + " is listed already; an item type appears once");
    }
  }
}

}  // namespace

void AmmoToGive::Fields(engine::FieldVisitor& v) {
  v("ammoToGiveByITems", ammoToGiveByITems);
  v("health", health, engine::Range(0, 100000));
}

void AmmoToGive::OnEnable() {
  ClearProblems();
  BuildTable(*this, ammoToGiveByITems, &WeaponAmmoToGive::ammo, "ammoToGiveByITems", ammoToGiveByItemsDictionary);
}

const int* AmmoToGive::AmmoFor(const fw::ItemType* weapon) const {
  auto it = ammoToGiveByItemsDictionary.find(weapon);
  return it == ammoToGiveByItemsDictionary.end() ? nullptr : &it->second;
}

void HowMuchForPickup::Fields(engine::FieldVisitor& v) {
  v("addAmmoForWeapons", addAmmoForWeapons);
  v("healthAdd", healthAdd, engine::Range(0, 100000));
}

void HowMuchForPickup::OnEnable() {
  ClearProblems();
  BuildTable(*this, addAmmoForWeapons, &AddAmmoForWeapon::amount, "addAmmoForWeapons", addAmmoForWeaponsDictionary);
}

}  // namespace game
