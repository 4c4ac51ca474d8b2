#include "game/encounters/encounter_pools.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "game/encounters/area.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "game/loot/random_spawn.h"

namespace game {

namespace {

// How many clones of each original the floor may have out at once.
class Needs {
public:
  void AtLeast(const engine::GameObject* original, size_t count) {
    if (!original || count == 0) return;
    for (auto& [known, most] : needs_) {
      if (known == original) {
        most = std::max(most, count);
        return;
      }
    }
    needs_.emplace_back(original, count);
  }
  const std::vector<std::pair<const engine::GameObject*, size_t>>& all() const { return needs_; }

private:
  std::vector<std::pair<const engine::GameObject*, size_t>> needs_;
};

// The enemies a room's waves bring in, by kind. A wave follows while the last one's dead may still
// lie about, so a kind counts with every wave of the room.
std::vector<std::pair<const engine::GameObject*, size_t>> KindsOf(const Area& area) {
  std::vector<std::pair<const engine::GameObject*, size_t>> kinds;
  for (const EnemyWave& wave : area.enemyWaves) {
    for (const SpawnedEnemy& entry : wave.enemiesToSpawn) {
      const engine::GameObject* kind = entry.enemy.get();
      if (!kind) continue;
      auto it = std::find_if(kinds.begin(), kinds.end(), [kind](const auto& k) { return k.first == kind; });
      if (it == kinds.end()) {
        kinds.emplace_back(kind, 1);
      } else {
        ++it->second;
      }
    }
  }
  return kinds;
}

// What one enemy leaves behind, each with how many of it one death makes at most.
using Leftovers = std::vector<std::pair<const engine::GameObject*, size_t>>;

void AddLeftover(Leftovers& leftovers, const engine::Ref<engine::GameObject>& original, size_t perDeath) {
  if (!original) return;
  for (auto& [known, most] : leftovers) {
    if (known == original.get()) {
      most = std::max(most, perDeath);
      return;
    }
  }
  leftovers.emplace_back(original.get(), perDeath);
}

// The pickups an enemy of this kind can drop as it dies, and the gore its burst throws (taken
// from the object pool, which clones what it has not got yet).
void AddLeftovers(const engine::GameObject& kind, Leftovers& leftovers) {
  const auto add = [&leftovers](const engine::Ref<engine::GameObject>& pickup) { AddLeftover(leftovers, pickup, 1); };
  std::vector<EnemyDamageHandler*> healths;
  kind.GetComponentsInChildren(healths, true);
  for (const EnemyDamageHandler* health : healths) {
    for (const engine::Ref<engine::GameObject>& splash : health->bloosSplash) AddLeftover(leftovers, splash, 1);
    AddLeftover(leftovers, health->goreBit, EnemyDamageHandler::kMostGoreBits);
  }
  std::vector<RandomSpawn*> droppers;
  kind.GetComponentsInChildren(droppers, true);
  for (const RandomSpawn* dropper : droppers) {
    const SpawnablePickups* pickups = dropper->spawnablePickups.get();
    if (!pickups) continue;
    if (dropper->orbSpawnChance > 0) add(pickups->orbPickup);
    if (dropper->ammoSpawnChance > 0) {
      add(pickups->smallAmmoPickup);
      add(pickups->bigAmmoPickup);
    }
    if (dropper->healthAndArmorSpawnChance > 0) {
      add(pickups->healthPickup);
      add(pickups->armorPikup);
    }
  }
}

}  // namespace

void WarmEncounterPools(engine::World& world) {
  Needs needs;
  Leftovers leftovers;
  size_t busiestRoom = 0;
  size_t floorEnemies = 0;
  world.VisitObjects([&](engine::GameObject& object) {
    const Area* area = object.GetComponent<Area>();
    if (!area || area->isStartingRoom) return true;
    size_t enemies = 0;
    for (const auto& [kind, count] : KindsOf(*area)) {
      needs.AtLeast(kind, count);
      AddLeftovers(*kind, leftovers);
      enemies += count;
    }
    busiestRoom = std::max(busiestRoom, enemies);
    floorEnemies += enemies;
    return true;
  });
  const GameManager* manager = GameManager::instance();
  // The spawn effect hides itself when it has played and stays, hidden, until the floor is left:
  // the floor takes one for each of its enemies.
  if (manager && manager->SpawnEffect) needs.AtLeast(manager->SpawnEffect.get(), floorEnemies);
  for (const auto& [leftover, perDeath] : leftovers) needs.AtLeast(leftover, perDeath * busiestRoom);
  for (const auto& [original, count] : needs.all()) world.WarmClones(*original, count);
}

}  // namespace game
