#pragma once

// The records of a room's fight: the enemy groups the authors set on an encounter, and the waves
// the encounter draws from them when the floor loads.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/field_visitor.h"

namespace game {

class Area;

// An enemy kind a group may send, with its relative chance.
struct EnemyForSpawn {
  static constexpr const char* kTypeName = "EnemyForSpawn";
  engine::Ref<engine::GameObject> enemy;  // a template
  int weight = 1;
  void Fields(engine::FieldVisitor& v);
};

struct EnemyGroupForSpawn {
  static constexpr const char* kTypeName = "EnemyGroupForSpawn";
  std::vector<EnemyForSpawn> enemies;
  // Each point serves at most one enemy of the group per wave.
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  int minimumEnemiesToSpawn = 1;  // included
  int maximumEnemiesToSpawn = 2;  // excluded
  int sumOfWeights = 0;           // added up when the waves are drawn
  void Fields(engine::FieldVisitor& v);
};

// One enemy of a wave and where it appears.
struct SpawnedEnemy {
  static constexpr const char* kTypeName = "SpawnedEnemy";
  engine::Ref<engine::GameObject> enemy;  // a template
  engine::Ref<engine::Transform> spawnPosition;
  void Fields(engine::FieldVisitor& v);
};

struct EnemyWave {
  static constexpr const char* kTypeName = "EnemyWave";
  engine::Ref<Area> area;
  std::vector<SpawnedEnemy> enemiesToSpawn;  // in spawning order
  int enemyLeftInWave = 0;                   // set when the wave spawns
  void Fields(engine::FieldVisitor& v);
};

// An enemy's wave: the encounter and the wave's place in its list. An enemy made outside any wave
// holds one with no area, and its death then touches no wave.
struct EnemyWaveRef {
  static constexpr const char* kTypeName = "EnemyWaveRef";
  engine::Ref<Area> area;
  int wave = -1;

  EnemyWave* get() const;
  // One enemy of the wave is gone: the room and the wave count down, and the wave's last death
  // tells the encounter.
  void EnemyDiedInGroup() const;
  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
