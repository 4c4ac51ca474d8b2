// One frame of a room fight on the shipped first floor: the player has come through the starting
// room's door, the doors are shut, the room's first wave stands around it, and the player fires
// the laser pistol at the nearest enemy. The enemies are given health enough that the fight lasts
// the whole measurement. Besides the time, the benchmark counts the heap allocations of a frame
// (the goal is none once the fight is under way): this binary counts every call of the global
// operator new.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "game/register_game_types.h"
#include "rig/controls.h"

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
// Every form of new above takes its memory from malloc, so every form of delete gives it back there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr int64_t kFrame = 16'666'667;

ContentLibrary& Content() {
  static std::unique_ptr<ContentLibrary> content = [] {
    RegisterEngineTypes(TypeRegistry::Global());
    game::RegisterGameTypes(TypeRegistry::Global());
    std::vector<ContentError> errors;
    return ContentLibrary::Open(UC_CONTENT_DIR, errors);
  }();
  return *content;
}

void BM_RoomFightFrame(benchmark::State& state) {
  WorldOptions options;
  options.seed = 5;  // a first wave of three
  options.scenes = &Content();
  options.project = Content().project();
  World world(std::move(options));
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
  const uint64_t before = allocations.load();
  for (auto _ : state) {
    world.RunFrame(kFrame);
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["enemies"] = static_cast<double>(enemies.size());
  if (!manager.inCombat()) state.SkipWithError("the fight ended during the measurement");
}
BENCHMARK(BM_RoomFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
