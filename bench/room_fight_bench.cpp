// Fights on the shipped first floor (bench/floor_fight.h).
//
// BM_RoomFightFrame: one frame of a room's first wave (three enemies on seed 1) fighting the
// player, who fires the laser pistol at the nearest of them. The enemies are given health enough
// that the fight lasts the whole measurement.
//
// BM_FightAllocations: every heap allocation, malloc's included (heap_allocations.h), of real
// fights: after a first room fought through to warm the pools, the player fights three more rooms
// wave by wave, each enemy killed a second after it came in, and walks on from each cleared room
// into the next. The goal is no allocation once a floor is loaded.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/floor_fight.h"
#include "bench/heap_allocations.h"
#include "engine/core/world.h"
#include "game/encounters/enemy_damage_handler.h"

namespace {

using namespace engine;

void BM_RoomFightFrame(benchmark::State& state) {
  bench::FloorFight fight(1);
  if (!fight.EnterNextRoom()) {
    state.SkipWithError("no fight began");
    return;
  }
  const size_t enemies = fight.Enemies().size();
  for (GameObject* enemy : fight.Enemies()) {
    auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
    health->currentHealth = health->maxHealth = 1e7f;
  }
  fight.AimAtNearest();
  for (int i = 0; i < 240; ++i) fight.Step();  // pools filled, the doors shut

  uint64_t frames = 0;
  const uint64_t before = bench::HeapAllocations();
  for (auto _ : state) {
    fight.Step();
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(frames);
  state.counters["enemies"] = static_cast<double>(enemies);
  if (enemies < 3) state.SkipWithError("the first wave is smaller than the room's real one");
  if (!fight.inCombat()) state.SkipWithError("the fight ended during the measurement");
}
BENCHMARK(BM_RoomFightFrame)->Unit(benchmark::kMicrosecond);

// Plays the fight in the current room to its end, each enemy killed `lifeFrames` frames after it
// came in; calls `frame` after each frame. False when the room never cleared.
template <class EachFrame>
bool FightRoomThrough(bench::FloorFight& fight, int lifeFrames, EachFrame&& frame) {
  for (int i = 0; i < 3600 && fight.inCombat(); ++i) {
    fight.AimAtNearest();
    fight.StepKilling(lifeFrames);
    frame();
  }
  return !fight.inCombat();
}

void BM_FightAllocations(benchmark::State& state) {
  constexpr int kLifeFrames = 60;
  bench::FloorFight fight(1);
  if (!fight.EnterNextRoom() || !FightRoomThrough(fight, kLifeFrames, [] {})) {
    state.SkipWithError("the first room's fight did not end");
    return;
  }
  for (int i = 0; i < 120; ++i) fight.Step();  // the last corpses gone
  fight.spawns = fight.deaths = 0;

  uint64_t frames = 0, total = 0, most = 0;
  for (auto _ : state) {
    for (int room = 0; room < 3; ++room) {
      uint64_t last = bench::HeapAllocations();
      const auto count = [&] {
        const uint64_t now = bench::HeapAllocations();
        total += now - last;
        most = std::max(most, now - last);
        last = now;
        ++frames;
      };
      if (!fight.EnterNextRoom() || !FightRoomThrough(fight, kLifeFrames, count)) {
        state.SkipWithError("a room's fight did not end");
        return;
      }
    }
  }
  state.counters["allocations_per_frame"] = static_cast<double>(total) / static_cast<double>(std::max<uint64_t>(frames, 1));
  state.counters["most_in_a_frame"] = static_cast<double>(most);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["spawns"] = fight.spawns;
  state.counters["deaths"] = fight.deaths;
}
BENCHMARK(BM_FightAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
