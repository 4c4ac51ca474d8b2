// One frame of a room fight on the shipped first floor: the player has come through the starting
// room's door, the doors are shut, the room's first wave stands around it, and the player fires
// the laser pistol at the nearest enemy. The enemies are given health enough that the fight lasts
// the whole measurement. Besides the time, the benchmark counts the heap allocations of a frame
// (the goal is none once the fight is under way): this binary counts every call of the global
// operator new (heap_allocations.h).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/game_content.h"
#include "bench/heap_allocations.h"
#include "engine/core/world.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "rig/controls.h"

namespace {

using namespace engine;

constexpr int64_t kFrame = 16'666'667;

void BM_RoomFightFrame(benchmark::State& state) {
  World world(bench::GameWorldOptions(5));  // a first wave of three
  world.LoadSceneNow("Floor");
  game::GameManager& manager = *game::GameManager::instance();
  manager.ResetData();
  for (int i = 0; i < 30; ++i) world.RunFrame(kFrame);

  // Through the starting room's first linked door, into a fight.
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  std::vector<game::SlidingDoor*> doors;
  manager.dungeonLayout.front().room->GetComponentsInChildren<game::SlidingDoor>(doors);
  for (game::SlidingDoor* door : doors) {
    if (!door->teleportDestination) continue;
    player.SetPosition(door->transform().TransformPoint({0, 1.02f, -0.75f}));
    break;
  }
  for (int i = 0; i < 60 && !manager.inCombat(); ++i) world.RunFrame(kFrame);
  if (!manager.inCombat()) {
    state.SkipWithError("no fight began");
    return;
  }
  std::vector<GameObject*> enemies;
  world.FindGameObjectsWithTag("Enemy", enemies);
  GameObject* target = nullptr;
  for (GameObject* enemy : enemies) {
    auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
    health->currentHealth = health->maxHealth = 1e7f;
    if (!target || math::Distance(enemy->transform().position(), player.position()) <
                       math::Distance(target->transform().position(), player.position())) {
      target = enemy;
    }
  }
  const Vector3 to = target->transform().position() + Vector3(0, 0.9f, 0) - player.camera()->position();
  player.SetRotation({std::atan2(-to.y, std::hypot(to.x, to.z)) * 57.29578f, std::atan2(to.x, to.z) * 57.29578f});
  player.SetWeaponByName("LaserPistol");
  rig::Controls::Of(world).PressButton("Attack");
  for (int i = 0; i < 240; ++i) world.RunFrame(kFrame);  // pools filled, the doors shut

  uint64_t frames = 0;
  const uint64_t before = bench::HeapAllocations();
  for (auto _ : state) {
    world.RunFrame(kFrame);
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames);
  state.counters["enemies"] = static_cast<double>(enemies.size());
  if (!manager.inCombat()) state.SkipWithError("the fight ended during the measurement");
}
BENCHMARK(BM_RoomFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
