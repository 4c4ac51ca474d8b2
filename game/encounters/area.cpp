/*
 * Runs a room's fight as a chain of waves. Enabling the room draws the waves with their enemies
 * and spawn points, so the totals are known before the fight; the first entry then spawns wave 0.
 * An enemy that can die carries a reference to the area and its wave's index, and the wave counts
 * how many such enemies it sent. A finished wave moves currentWaveIndex on, which either brings
 * the next wave after a pause or clears the room. A wave that sends nothing able to die takes the
 * same path, so the chain moves on.
 */
#include "game/encounters/area.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/player/local_player.h"
#include "game/dungeon/dungeon_map.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"

namespace game {

void Area::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("enemyGroupsLeftInWave", enemyGroupsLeftInWave);
  v.State("currentWaveIndex", currentWaveIndex);
  v("portal", portal);
  v.State("enemyWaves", enemyWaves);
  v("enemyGroupsForSpawn", enemyGroupsForSpawn);
  v("minimumWaves", minimumWaves, engine::Range(0, 100));
  v("maximumWaves", maximumWaves, engine::Range(0, 100));
  v.State("totalEnemiesInRoom", totalEnemiesInRoom);
  v.State("enemiesLeftInRoom", enemiesLeftInRoom);
  v.State("enteredOnce", enteredOnce);
  v.State("roomPlacement", roomPlacement);
  v("isStartingRoom", isStartingRoom);
  v("portalMovePoint", portalMovePoint);
}

void Area::OnEnable() {
  // Leaving here means the starting room draws no waves and counts no enemies.
  if (isStartingRoom) return;
  GenerateEnemyWaves();
  for (EnemyWave& wave : enemyWaves) {
    totalEnemiesInRoom += static_cast<int>(wave.enemiesToSpawn.size());
    wave.area = this;
    enemiesLeftInRoom = totalEnemiesInRoom;
  }
}

void Area::GenerateEnemyWaves() {
  engine::Random& random = world()->random();
  for (EnemyGroupForSpawn& group : enemyGroupsForSpawn) {
    for (const EnemyForSpawn& kind : group.enemies) group.sumOfWeights += kind.weight;
  }
  const int groupCount = static_cast<int>(enemyGroupsForSpawn.size());
  // The upper bound is excluded: the default 1 and 2 give one wave, while 1 and 4 would give one
  // to three.
  const int waveCount = random.Range(minimumWaves, maximumWaves);
  std::vector<int> groupIndices;
  std::vector<engine::Ref<engine::Transform>> freePoints;
  for (int i = 0; i < waveCount; ++i) {
    enemyWaves.emplace_back();
    if (groupCount == 0) continue;  // nothing to draw from: an empty wave
    // Draws 0 to 24 out of 0 to 99 mix two groups in the wave. With a single group the test stops
    // early and uses up no random number.
    const bool twoGroups = groupCount >= 2 && random.Range(0, 100) < 25;
    groupIndices.clear();
    for (int g = 0; g < groupCount; ++g) groupIndices.push_back(g);
    int chosen[2];
    int position = random.Range(0, groupCount);
    chosen[0] = groupIndices[static_cast<size_t>(position)];
    if (twoGroups) {
      // Taking the first choice out keeps the second from being the same group. With three groups
      // and position 1 the list becomes 0, 2, so a second draw of 1 picks group 2.
      groupIndices.erase(groupIndices.begin() + position);
      chosen[1] = groupIndices[static_cast<size_t>(random.Range(0, static_cast<int>(groupIndices.size())))];
    }
    for (int c = 0; c < (twoGroups ? 2 : 1); ++c) {
      const EnemyGroupForSpawn& group = enemyGroupsForSpawn[static_cast<size_t>(chosen[c])];
      const int count = random.Range(group.minimumEnemiesToSpawn, group.maximumEnemiesToSpawn);
      // A copy, so points used up here are free again for the group's next wave.
      freePoints = group.spawnPoints;
      for (int n = 0; n < count; ++n) {
        int b = random.Range(0, group.sumOfWeights);
        const EnemyForSpawn* pick = nullptr;
        for (const EnemyForSpawn& kind : group.enemies) {
          b -= kind.weight;
          if (b <= 0) {
            pick = &kind;
            break;
          }
        }
        // A draw that chose nothing, or a group out of free points, adds no enemy.
        if (!pick || freePoints.empty()) continue;
        const int point = random.Range(0, static_cast<int>(freePoints.size()));
        // The point is used up even when the picked entry names no enemy. Within one wave a group
        // uses each listed point once at most, so a group with four points adds four enemies at
        // most, however high its count.
        if (pick->enemy) enemyWaves.back().enemiesToSpawn.push_back({pick->enemy, freePoints[static_cast<size_t>(point)]});
        freePoints.erase(freePoints.begin() + point);
      }
    }
  }
}

void Area::MarkMapEntered() {
  GameManager* manager = GameManager::instance();
  if (manager && manager->dungeonMap && roomPlacement) manager->dungeonMap->MarkRoomEntered(roomPlacement);
}

// Compares the two bounding boxes on each axis, not the exact shapes, and boxes that only touch
// still overlap: a volume ending at x 10 holds a body starting at 10 but not one starting at 10.5.
// An area without a collider has nothing to test against and accepts the entry.
bool Area::StillInside(const engine::Collider& other) const {
  const auto* volume = GetComponent<engine::Collider>();
  if (!volume) return true;
  engine::Vector3 lo, hi, otherLo, otherHi;
  volume->GetBounds(lo, hi);
  other.GetBounds(otherLo, otherHi);
  return otherLo.x <= hi.x && otherHi.x >= lo.x && otherLo.y <= hi.y && otherHi.y >= lo.y && otherLo.z <= hi.z &&
         otherHi.z >= lo.z;
}

void Area::OnTriggerEnter(engine::Collider& other) {
  // Entries are told after the physics step; a door may have sent the body on in that same step.
  // A fight begun behind a player's back could never be finished.
  if (!StillInside(other)) return;
  MarkMapEntered();
  if (enteredOnce) return;
  GameManager* manager = GameManager::instance();
  if (manager && manager->dungeonMap && roomPlacement) manager->dungeonMap->MarkLinksGreen(roomPlacement);
  // The starting room never sets enteredOnce, so each entry marks its links again and cleared()
  // stays false.
  if (isStartingRoom) return;
  currentWaveIndex = 0;
  enteredOnce = true;
  if (manager) manager->SetInCombat(true);
  // The result is acted on only after the counter is switched on. Clearing the room first would
  // hide the counter, and the lines below would then show it again.
  const bool fighting = SpawnCurrentWave();
  if (manager) {
    manager->currentArea = this;
    if (manager->enemyCounter) manager->enemyCounter->SetActive(true);
  }
  // A room with nothing to fight is cleared as it is entered, so a floor never locks for good.
  if (!fighting) EnemyWaveDestroyed();
}

// A wave with nothing able to die counts as destroyed at once; the next one still comes through
// the routine, after its wait.
void Area::SpawnWave() {
  if (!SpawnCurrentWave()) EnemyWaveDestroyed();
}

bool Area::SpawnCurrentWave() {
  // Also catches a room that drew no waves: index 0 is already past the end, and the caller clears
  // the room.
  if (currentWaveIndex < 0 || currentWaveIndex >= static_cast<int>(enemyWaves.size())) return false;
  engine::World& w = *world();
  GameManager* manager = GameManager::instance();
  if (manager && manager->spawnSound) {
    fw::LocalPlayer* player = fw::LocalPlayer::Of(w);
    engine::AudioSystem::Of(w).PlayClipAtPoint(manager->spawnSound, player ? player->position() : transform().position());
  }
  EnemyWave& wave = enemyWaves[static_cast<size_t>(currentWaveIndex)];
  wave.enemyLeftInWave = 0;
  const engine::Quaternion noRotation(1, 0, 0, 0);
  for (const SpawnedEnemy& entry : wave.enemiesToSpawn) {
    if (!entry.enemy) continue;
    const engine::Vector3 at = entry.spawnPosition ? entry.spawnPosition->position() : transform().position();
    engine::GameObject* enemy = w.Instantiate(*entry.enemy, at, noRotation);
    if (manager && manager->SpawnEffect) {
      w.Instantiate(*manager->SpawnEffect, at, manager->SpawnEffect->transform().rotation());
    }
    // Only an enemy that can die can end its wave.
    if (auto* health = enemy ? enemy->GetComponent<EnemyDamageHandler>() : nullptr) {
      // The index is stored with the area because currentWaveIndex moves on; the enemy stays tied
      // to the wave that sent it.
      health->enemyGroup = EnemyWaveRef{this, currentWaveIndex};
      ++wave.enemyLeftInWave;
    }
  }
  return wave.enemyLeftInWave > 0;
}

engine::Routine Area::SpawnWaveRoutine() {
  co_await engine::WaitForSeconds{1};
  SpawnWave();
}

// The index moves before the wait, so during the pause it already names the coming wave. With two
// waves, the first call makes it 1 and starts the routine; the second makes it 2, which clears the
// room and turns cleared() true.
void Area::EnemyWaveDestroyed() {
  ++currentWaveIndex;
  if (currentWaveIndex < static_cast<int>(enemyWaves.size())) {
    StartCoroutine(SpawnWaveRoutine());
    return;
  }
  ClearRoom();
}

void Area::ClearRoom() {
  GameManager* manager = GameManager::instance();
  if (manager) {
    manager->RoomCleared();
    manager->SetInCombat(false);
    manager->PostMessage("ROOM CLEARED");
  }
  // The portal does not depend on the manager, so the way on opens even without one.
  if (portal) portal->SetActive(true);
  if (manager && manager->enemyCounter) manager->enemyCounter->SetActive(false);
}

}  // namespace game
