#pragma once

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"

namespace game {

// The pickup templates that droppers and the weapon reward clone. Runes drop from the game
// manager's list of runes still obtainable, not from `runes`, which nothing reads.
class SpawnablePickups : public engine::DataAsset {
  UC_ASSET(SpawnablePickups, engine::DataAsset, "data")

public:
  engine::Ref<engine::GameObject> orbPickup;        // a template, each of these
  engine::Ref<engine::GameObject> armorPikup;
  engine::Ref<engine::GameObject> healthPickup;
  engine::Ref<engine::GameObject> smallAmmoPickup;
  engine::Ref<engine::GameObject> bigAmmoPickup;
  std::vector<engine::Ref<engine::GameObject>> weapons;
  std::vector<engine::Ref<engine::GameObject>> runes;
  std::vector<engine::Ref<engine::GameObject>> powerups;

  void Fields(engine::FieldVisitor& v) override;
  // Every template a drop can reach must be there: a missing one is a problem of the asset.
  void OnEnable() override;
};

}  // namespace game
