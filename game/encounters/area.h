#pragma once

// A room's encounter. When the floor loads it draws the room's enemy waves from its groups. The
// first time the player enters, it marks the dungeon map, sets the combat flag (every door closes,
// the battle music plays) and spawns wave 0; each time a wave's last enemy dies the next wave
// follows a second later; after the last wave the room is cleared: combat ends, "ROOM CLEARED" is
// posted, the room's portal (if it has one) switches on and the enemy counter hides. The starting
// room's encounter never fights. Later entries only mark the map.
//
// The encounter reacts to any body that enters its trigger volume and is still in it when the
// entry is told; the scene's layers decide which bodies can reach it.

#include <vector>

#include "engine/core/behaviour.h"
#include "game/dungeon/room_placement.h"
#include "game/encounters/enemy_wave.h"

namespace game {

class Area : public engine::Behaviour {
  UC_COMPONENT(Area, engine::Behaviour)

public:
  int enemyGroupsLeftInWave = 0;
  int currentWaveIndex = 0;
  engine::Ref<engine::GameObject> portal;  // switched on when the room is cleared
  std::vector<EnemyWave> enemyWaves;
  std::vector<EnemyGroupForSpawn> enemyGroupsForSpawn;
  int minimumWaves = 1;  // included
  int maximumWaves = 2;  // excluded
  int totalEnemiesInRoom = 0;
  int enemiesLeftInRoom = 0;
  bool enteredOnce = false;
  RoomPlacement roomPlacement;  // no room while the room is not in the layout
  bool isStartingRoom = false;
  engine::Ref<engine::Transform> portalMovePoint;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void GenerateEnemyWaves();
  void SpawnWave();
  engine::Routine SpawnWaveRoutine();
  void EnemyWaveDestroyed();

  // Cleared: every wave fought.
  bool cleared() const { return enteredOnce && currentWaveIndex >= static_cast<int>(enemyWaves.size()); }

protected:
  // Marks the map for an entry: the cell left and the room's cell.
  void MarkMapEntered();
  // The body told as entering still overlaps the encounter's volume: entries are told after the
  // physics step, and a door may have sent the body elsewhere in that step.
  bool StillInside(const engine::Collider& other) const;

private:
  // Spawns the wave at currentWaveIndex; false when it sent no enemy that can die.
  bool SpawnCurrentWave();
  void ClearRoom();
};

}  // namespace game
