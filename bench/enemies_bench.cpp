// The enemies' benchmarks: a busy room (60 or 120 enemies of every kind chasing and fighting the
// player, who walks a circle firing the laser pistol, with an enemy killed and another brought in
// every few frames, 200 shots in flight and 150 gore bits about), the crowd step of 60 chasing
// agents, cloning one enemy, and the heap allocations of a steady fight's frame. Frame figures are
// given as the median and the 99th percentile of wall time and of the thread's CPU time (the CPU
// time leaves out what other programs on a shared machine take). Compare figures as ratios in one
// run: 120 enemies against 60, the crowd against the whole frame.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_content.h"
#include "bench/heap_allocations.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "framework/object_pool.h"
#include "framework/damage/damage_info.h"
#include "framework/player/local_player.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "rig/controls.h"

namespace {

using namespace engine;

constexpr int64_t kFrame = 16'666'667;

constexpr const char* kKinds[] = {"enemies/ghoul", "enemies/cultist", "enemies/skeleton_archer", "enemies/brute",
                                  "enemies/hound", "enemies/imp",     "enemies/eye",             "enemies/totem"};

// The first floor's starting room crowded with enemies of every kind around the player, who is
// kept alive; shots and gore bits are kept topped up to their counts.
class BusyRoom {
public:
  BusyRoom(int enemies, int shots, int gore) : shots_(shots), gore_(gore) {
    world = std::make_unique<World>(bench::GameWorldOptions(5));
    world->LoadSceneNow("Floor");
    for (int i = 0; i < 10; ++i) world->RunFrame(kFrame);
    player_ = fw::LocalPlayer::Of(*world);
    centre_ = game::GameManager::instance()->dungeonLayout.front().room->transform().position();
    player_->SetPosition(centre_ + Vector3(0, 1, 0));
    if (enemies > 0) {
      player_->SetWeaponByName("LaserPistol");
      rig::Controls::Of(*world).PressButton("Attack");
    }
    // The room's pools are made ready as a floor's are for its encounters (WarmEncounterPools):
    // as many of each kind as the room holds at once, and one more for the kill and the
    // replacement overlapping.
    // Looked up once: a lookup by name builds texts, which the measured frames must not count.
    for (size_t k = 0; k < kinds_.size(); ++k) kinds_[k] = bench::GameTemplate(kKinds[k]);
    if (enemies > 0) {
      for (GameObject* kind : kinds_) world->WarmClones(*kind, static_cast<size_t>(enemies / 8 + 2));
    }
    enemies_.reserve(static_cast<size_t>(enemies));
    for (int i = 0; i < enemies; ++i) enemies_.push_back(BringIn(i % 8));
    fireball_ = bench::GameTemplate("projectiles/enemy_fireball");
    goreBit_ = bench::GameTemplate("fx/gore_bit");
    for (int i = 0; i < 120; ++i) Step();  // everyone under way; the pools have all they need
  }

  void Step() {
    fw::ObjectPool& pool = fw::ObjectPool::Of(*world);
    Random& random = world->random();
    ++frame_;
    // The player walks a circle about the room's middle, so the crowd keeps moving after it.
    const float around = static_cast<float>(frame_) * 0.02f;
    player_->SetPosition(centre_ + Vector3(3 * std::cos(around), 1.02f, 3 * std::sin(around)));
    if (!enemies_.empty() && frame_ % kFramesBetweenDeaths == 0) KillAndReplace();
    Keep(shotsOut_, shots_, [&] {
      const Vector3 from = centre_ + Vector3(random.Range(-7.0f, 7.0f), random.Range(0.5f, 3.0f), random.Range(-7.0f, 7.0f));
      return pool.Spawn(*fireball_, from, math::Euler(0, random.Range(0.0f, 360.0f), 0));
    });
    Keep(goreOut_, gore_, [&] {
      GameObject* bit = pool.Spawn(*goreBit_, centre_ + Vector3(random.Range(-6.0f, 6.0f), 1, random.Range(-6.0f, 6.0f)),
                                   math::kIdentity);
      return bit;
    });
    player_->SetHealth(player_->maxHealth());
    world->RunFrame(kFrame);
  }

  // The enemies in play and alive.
  int standing() const {
    int alive = 0;
    for (const Standing& s : enemies_) {
      auto* health = s.enemy ? s.enemy->GetComponent<game::EnemyDamageHandler>() : nullptr;
      alive += health && !health->isDead ? 1 : 0;
    }
    return alive;
  }

  std::unique_ptr<World> world;

private:
  static constexpr int kFramesBetweenDeaths = 10;

  struct Standing {
    Ref<GameObject> enemy;
    int kind = 0;
  };

  Standing BringIn(int kind) {
    Random& random = world->random();
    const Vector3 at = centre_ + Vector3(random.Range(-7.0f, 7.0f), 0, random.Range(-7.0f, 7.0f));
    GameObject* enemy = world->Instantiate(*kinds_[static_cast<size_t>(kind)], at, math::kIdentity);
    // The player's shots hurt but do not thin the crowd: the room keeps its count.
    if (auto* health = enemy->GetComponent<game::EnemyDamageHandler>()) health->currentHealth = health->maxHealth = 1e7f;
    return {Ref<GameObject>(enemy), kind};
  }

  // The enemy that has stood longest dies as a shot would kill it, and one of its kind comes in.
  void KillAndReplace() {
    Standing& oldest = enemies_[next_++ % enemies_.size()];
    if (auto* health = oldest.enemy ? oldest.enemy->GetComponent<game::EnemyDamageHandler>() : nullptr) {
      health->Damage(fw::DamageInfo(health->currentHealth + 1, &player_->transform()));
    }
    oldest = BringIn(oldest.kind);
  }

  template <class Make>
  void Keep(std::vector<Ref<GameObject>>& out, int count, Make&& make) {
    out.erase(std::remove_if(out.begin(), out.end(), [](const Ref<GameObject>& o) { return !o || !o->activeSelf(); }), out.end());
    while (static_cast<int>(out.size()) < count) out.emplace_back(make());
  }

  int shots_, gore_;
  fw::LocalPlayer* player_ = nullptr;
  Vector3 centre_;
  std::array<GameObject*, std::size(kKinds)> kinds_{};
  GameObject* fireball_ = nullptr;
  GameObject* goreBit_ = nullptr;
  std::vector<Ref<GameObject>> shotsOut_, goreOut_;
  std::vector<Standing> enemies_;
  size_t next_ = 0;
  int64_t frame_ = 0;
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The median and the 99th percentile of a run's figures, as counters named <name>p50_ms and <name>p99_ms.
void Percentiles(benchmark::State& state, std::vector<double>& ms, const char* name) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters[std::string("p50_") + name + "ms"] = ms[ms.size() / 2];
  state.counters[std::string("p99_") + name + "ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_BusyRoomFrame(benchmark::State& state) {
  BusyRoom room(static_cast<int>(state.range(0)), 200, 150);
  std::vector<double> wall, cpu;
  wall.reserve(600);
  cpu.reserve(600);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    room.Step();
    cpu.push_back(ThreadCpuMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Percentiles(state, wall, "");
  Percentiles(state, cpu, "cpu_");
  state.counters["enemies"] = room.standing();
}
BENCHMARK(BM_BusyRoomFrame)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond)->Iterations(600);

// The heap allocations of one frame of that fight, averaged over 600 frames, once the fight has
// gone on long enough for the pools to hold as many shots, bursts and bits as it ever has out at once.
void BM_BusyRoomAllocations(benchmark::State& state) {
  BusyRoom room(60, 200, 150);
  for (int i = 0; i < 1800; ++i) room.Step();
  for (auto _ : state) {
    const uint64_t before = bench::HeapAllocations();
    for (int i = 0; i < 600; ++i) room.Step();
    state.counters["allocations_per_frame"] = static_cast<double>(bench::HeapAllocations() - before) / 600;
  }
}
BENCHMARK(BM_BusyRoomAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The navigation step alone for 60 enemies chasing the player, as the chase states drive it.
void BM_Crowd60Chasing(benchmark::State& state) {
  BusyRoom room(0, 0, 0);
  World& world = *room.world;
  std::vector<NavMeshAgent*> agents;
  Random& random = world.random();
  const Vector3 centre = fw::LocalPlayer::Of(world)->position() - Vector3(0, 1, 0);
  for (int i = 0; i < 60; ++i) {
    GameObject* o = world.CreateObject("Walker");
    o->transform().SetPosition(centre + Vector3(random.Range(-7.0f, 7.0f), 0, random.Range(-7.0f, 7.0f)));
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  NavMesh& nav = NavMesh::Of(world);
  float t = 0;
  auto frame = [&] {
    t += 1.0f / 60;
    const Vector3 player = centre + Vector3(3 * std::cos(t), 1, 3 * std::sin(t));
    for (NavMeshAgent* agent : agents) agent->SetDestination(player);
    nav.FrameStep(1.0f / 60);
  };
  for (int i = 0; i < 60; ++i) frame();
  // Wall time, and the thread's own time, which a shared machine disturbs less.
  std::vector<double> ms, cpu;
  ms.reserve(1 << 16);
  cpu.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    frame();
    if (ms.size() < ms.capacity()) {
      cpu.push_back(ThreadCpuMs() - cpuStart);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  Percentiles(state, ms, "");
  Percentiles(state, cpu, "cpu_");
}
BENCHMARK(BM_Crowd60Chasing)->Unit(benchmark::kMicrosecond);

// Cloning one enemy into the scene and waking it, as a wave brings it in: from the pool its floor
// made ready (BM_CloneEnemy), and made from nothing, as a template without a pool is
// (BM_CloneEnemyNew). Each clone is destroyed, outside the timing, before the next.
void CloneEnemy(benchmark::State& state, bool pooled) {
  BusyRoom room(0, 0, 0);
  World& world = *room.world;
  GameObject* ghoul = bench::GameTemplate("enemies/ghoul");
  // The floor made its pools ready as it loaded; without one, each clone is made from nothing.
  if (pooled) {
    world.WarmClones(*ghoul, 1);
  } else {
    world.ForgetClones(*ghoul);
  }
  // A wave's spawn points stand on the room's floor, a few steps from the middle.
  const Vector3 spawnPoint = fw::LocalPlayer::Of(world)->position() + Vector3(3, -1, 2);
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::HeapAllocations();
    GameObject* copy = world.Instantiate(*ghoul, spawnPoint, math::kIdentity);
    allocations = bench::HeapAllocations() - before;
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.Destroy(*copy);
    world.RunFrame(0);
    state.ResumeTiming();
  }
  int objects = 0, components = 0;
  std::vector<const GameObject*> todo{ghoul};
  while (!todo.empty()) {
    const GameObject* o = todo.back();
    todo.pop_back();
    ++objects;
    components += static_cast<int>(o->components().size());
    for (Transform* child : o->transform().children()) todo.push_back(&child->gameObject());
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["objects"] = objects;
  state.counters["components"] = components;
}
void BM_CloneEnemy(benchmark::State& state) { CloneEnemy(state, true); }
void BM_CloneEnemyNew(benchmark::State& state) { CloneEnemy(state, false); }
BENCHMARK(BM_CloneEnemy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloneEnemyNew)->Unit(benchmark::kMicrosecond);

}  // namespace
