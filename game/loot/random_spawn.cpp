/*
 * Rolls for one pickup and clones its template at the dropper's position, either on Start or when
 * the "SpawnPickup" operation is invoked. SpawnPickup walks the chain of chances and hands the
 * winner to Drop, DropOneOf or DropRune, all of which end in Drop. The random source is shared
 * with the world, so adding or removing a draw shifts what later users of it get.
 */
#include "game/loot/random_spawn.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"

namespace game {

void RandomSpawn::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("spawnablePickups", spawnablePickups);
  v("orbSpawnChance", orbSpawnChance, engine::Range(0, 1));
  v("ammoSpawnChance", ammoSpawnChance, engine::Range(0, 1));
  v("healthAndArmorSpawnChance", healthAndArmorSpawnChance, engine::Range(0, 1));
  v("weaponSpawnChance", weaponSpawnChance, engine::Range(0, 1));
  v("powerupSpawnChance", powerupSpawnChance, engine::Range(0, 1));
  v("artifactSpawnSchance", artifactSpawnSchance, engine::Range(0, 1));
  v.Op<&RandomSpawn::SpawnPickupByMessage>("SpawnPickup");
}

void RandomSpawn::Start() { SpawnPickup(); }

void RandomSpawn::SpawnPickupByMessage() { SpawnPickup(); }

engine::GameObject* RandomSpawn::SpawnPickup() {
  engine::Random& random = world()->random();
  const SpawnablePickups* pickups = spawnablePickups.get();
  const auto from = [pickups](engine::Ref<engine::GameObject> SpawnablePickups::*field) {
    return pickups ? (pickups->*field).get() : nullptr;
  };

  // Each chance applies to what the earlier tests left over. With the defaults, orbs take 0.4,
  // ammunition 0.6 * 0.2 = 0.12, and health or armour 0.6 * 0.8 * 0.4 = 0.192 of all drops.
  const float a = random.value();
  if (a < orbSpawnChance) return Drop(from(&SpawnablePickups::orbPickup));
  const float b = random.value();
  const float c = random.value();
  if (b < ammoSpawnChance) {
    return Drop(from(c < 0.4f ? &SpawnablePickups::bigAmmoPickup : &SpawnablePickups::smallAmmoPickup));
  }
  const float d = random.value();
  if (c < healthAndArmorSpawnChance) {
    return Drop(from(d < 0.5f ? &SpawnablePickups::healthPickup : &SpawnablePickups::armorPikup));
  }
  if (d < weaponSpawnChance) return pickups ? DropOneOf(pickups->weapons) : nullptr;
  const float e = random.value();
  if (e < powerupSpawnChance) return pickups ? DropOneOf(pickups->powerups) : nullptr;
  const float f = random.value();
  if (f < artifactSpawnSchance) return DropRune();
  return nullptr;
}

engine::GameObject* RandomSpawn::Drop(const engine::GameObject* pickupTemplate) {
  if (!pickupTemplate) return nullptr;
  return world()->Instantiate(*pickupTemplate, transform().position(), engine::math::kIdentity);
}

engine::GameObject* RandomSpawn::DropOneOf(const std::vector<engine::Ref<engine::GameObject>>& list) {
  // An empty list drops nothing (and draws nothing): a content slip must not stop the game.
  if (list.empty()) return nullptr;
  // The index is used unchecked, so this relies on the integer Range excluding its upper bound:
  // three entries give 0, 1 or 2.
  const int index = world()->random().Range(0, static_cast<int>(list.size()));
  return Drop(list[static_cast<size_t>(index)].get());
}

engine::GameObject* RandomSpawn::DropRune() {
  GameManager* manager = GameManager::instance();
  if (!manager || manager->availableArtifacts.empty()) {
    return spawnablePickups ? DropOneOf(spawnablePickups->weapons) : nullptr;
  }
  std::vector<engine::Ref<engine::GameObject>>& runes = manager->availableArtifacts;
  const auto index = static_cast<size_t>(world()->random().Range(0, static_cast<int>(runes.size())));
  // The reference is copied before the erase, which shifts later entries into this slot. The list
  // belongs to the manager, so the removal holds for other droppers too.
  const engine::Ref<engine::GameObject> chosen = runes[index];
  runes.erase(runes.begin() + static_cast<std::ptrdiff_t>(index));
  return Drop(chosen.get());
}

}  // namespace game
