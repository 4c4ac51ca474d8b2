/*
 * Registers the fields of the wave records and counts an enemy's death against its wave. The
 * reference holds an area and an index, and the wave is looked up afresh for each death, so no
 * pointer into the area's list is kept.
 */
#include "game/encounters/enemy_wave.h"

#include "game/encounters/area.h"

namespace game {

void EnemyForSpawn::Fields(engine::FieldVisitor& v) {
  v("enemy", enemy);
  v("weight", weight, engine::Range(0, 1000000));
}

void EnemyGroupForSpawn::Fields(engine::FieldVisitor& v) {
  v("enemies", enemies);
  v("spawnPoints", spawnPoints);
  v("minimumEnemiesToSpawn", minimumEnemiesToSpawn, engine::Range(0, 100));
  v("maximumEnemiesToSpawn", maximumEnemiesToSpawn, engine::Range(0, 100));
  v.State("sumOfWeights", sumOfWeights);
}

void SpawnedEnemy::Fields(engine::FieldVisitor& v) {
  v.State("enemy", enemy);
  v.State("spawnPosition", spawnPosition);
}

void EnemyWave::Fields(engine::FieldVisitor& v) {
  v.State("area", area);
  v.State("enemiesToSpawn", enemiesToSpawn);
  v.State("enemyLeftInWave", enemyLeftInWave);
}

EnemyWave* EnemyWaveRef::get() const {
  // A missing area or an index outside the list, such as the default -1, gives null, and
  // EnemyDiedInGroup then counts nothing.
  if (!area || wave < 0 || wave >= static_cast<int>(area->enemyWaves.size())) return nullptr;
  return &area->enemyWaves[static_cast<size_t>(wave)];
}

void EnemyWaveRef::EnemyDiedInGroup() const {
  EnemyWave* group = get();
  if (!group) return;
  --area->enemiesLeftInRoom;
  // Both counts are down before the encounter is told. A wave of 3 goes to 2, 1 and 0, and the
  // third death makes the call.
  if (--group->enemyLeftInWave <= 0) area->EnemyWaveDestroyed();
}

void EnemyWaveRef::Fields(engine::FieldVisitor& v) {
  v.State("area", area);
  v.State("wave", wave);
}

}  // namespace game
