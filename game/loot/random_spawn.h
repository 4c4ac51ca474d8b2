#pragma once

// The pickup dropper: on enemies (switched off on their templates, so it drops only when the
// enemy dies or bursts and asks for it by the message "SpawnPickup") and on scene objects (where,
// switched on, it drops once on its first frame). A drop rolls a fixed chain of chances, each
// tried only when all before it failed: orb, ammunition (big or small), health or armour,
// weapon, power-up, rune; it clones at most one pickup template where the dropper stands. A rune
// comes from the game manager's runes still obtainable and leaves that list, so one floor never
// drops the same rune twice; with none left the rune's chance gives a weapon.
//
// Every draw is a fresh uniform float from 0 to 1 of the world's shared random source, and the
// number and order of draws is fixed (see SpawnPickup), so a seeded run drops the same things.

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "game/loot/spawnable_pickups.h"

namespace game {

class RandomSpawn : public engine::Behaviour {
  UC_COMPONENT(RandomSpawn, engine::Behaviour)

public:
  engine::AssetRef<SpawnablePickups> spawnablePickups;
  float orbSpawnChance = 0.4f;
  float ammoSpawnChance = 0.2f;
  float healthAndArmorSpawnChance = 0.4f;
  float weaponSpawnChance = 0.1f;
  float powerupSpawnChance = 0.05f;
  float artifactSpawnSchance = 0.09f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // Rolls the chain and clones what it lands on. The draws, in order: a (orb); b and c, both
  // always (b the ammunition test, c big-or-small and then the health-or-armour test); d (health
  // or armour, then the weapon test); e (power-up); f (rune). An index into a list is one more
  // integer draw right after the test that chose the list. Returns the clone, or none.
  engine::GameObject* SpawnPickup();

private:
  void SpawnPickupByMessage();
  engine::GameObject* Drop(const engine::GameObject* pickupTemplate);
  engine::GameObject* DropOneOf(const std::vector<engine::Ref<engine::GameObject>>& list);
  engine::GameObject* DropRune();
};

}  // namespace game
