// Physics benchmarks: a physics step of a busy arena, and a frame's worth of projectile casts.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr int64_t kOneStep = 20'000'000;

// 200 static boxes (a floor of 100 tiles, 100 pillars) and 300 bodies above them, kinematic
// (enemies moved by code) or dynamic (debris and bits), half spheres and half boxes.
struct Arena {
  World world;
  std::vector<Rigidbody*> bodies;

  explicit Arena(bool kinematic) {
    for (int x = 0; x < 10; ++x) {
      for (int z = 0; z < 10; ++z) {
        GameObject* tile = world.CreateObject("Tile");
        tile->SetLayer(8);
        tile->transform().SetPosition({x * 4.0f, -0.5f, z * 4.0f});
        tile->AddComponent<BoxCollider>()->size = {4, 1, 4};
        GameObject* pillar = world.CreateObject("Pillar");
        pillar->transform().SetPosition({x * 4.0f + 1.5f, 1.5f, z * 4.0f + 1.5f});
        pillar->AddComponent<BoxCollider>()->size = {0.5f, 3, 0.5f};
      }
    }
    for (int i = 0; i < 300; ++i) {
      GameObject* o = world.CreateObject("Body");
      auto* body = o->AddComponent<Rigidbody>();
      body->isKinematic = kinematic;
      if (i % 2) {
        o->AddComponent<SphereCollider>()->radius = 0.4f;
      } else {
        o->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
      }
      bodies.push_back(body);
    }
    Throw();
  }

  // Puts every body back in the air, spread over the arena, moving.
  void Throw() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      const float x = static_cast<float>(i % 15) * 2.5f + 1;
      const float z = static_cast<float>((i / 15) % 20) * 1.9f + 1;
      bodies[i]->transform().SetPosition({x, 1 + static_cast<float>(i % 4), z});
      bodies[i]->SetVelocity({static_cast<float>(i % 5) - 2, 0, static_cast<float>(i % 3) - 1});
    }
  }
};

void BM_PhysicsStepDynamicBodies(benchmark::State& state) {
  Arena arena(false);
  int steps = 0;
  for (auto _ : state) {
    arena.world.RunFrame(kOneStep);
    // Keep them tumbling: left alone they settle and fall asleep within a few seconds.
    if (++steps % 100 == 0) {
      state.PauseTiming();
      arena.Throw();
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(PhysicsSystem::Of(arena.world).bodyCount());
}
BENCHMARK(BM_PhysicsStepDynamicBodies)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepKinematicBodies(benchmark::State& state) {
  // Enemies walking: every body is moved by code every step and swept into place by physics.
  Arena arena(true);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (size_t i = 0; i < arena.bodies.size(); ++i) {
      Transform& tr = arena.bodies[i]->transform();
      tr.SetPosition(tr.position() + Vector3(0.05f * ((i % 3) - 1.0f), 0, 0.05f * ((i % 2) ? 1.0f : -1.0f)));
    }
    arena.world.RunFrame(kOneStep);
  }
}
BENCHMARK(BM_PhysicsStepKinematicBodies)->Unit(benchmark::kMicrosecond);

void BM_FiftySphereCasts(benchmark::State& state) {
  // A frame of 50 projectiles, each sweeping a 0.2 sphere along its motion, in a full arena.
  Arena arena(true);
  arena.world.RunFrame(kOneStep);
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      const Vector3 origin(1.0f + static_cast<float>(i % 10) * 3.7f, 1.2f, 1.0f + static_cast<float>(i / 10) * 7.1f);
      const Vector3 direction(static_cast<float>(i % 7) - 3, 0, 1);
      hits += Physics::SphereCast(arena.world, origin, 0.2f, direction, hit, 0.3f + static_cast<float>(i % 4));
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hit_ratio"] = static_cast<double>(hits) / (50.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FiftySphereCasts)->Unit(benchmark::kMicrosecond);

void BM_FiftyRaycasts(benchmark::State& state) {
  Arena arena(true);
  arena.world.RunFrame(kOneStep);
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      const Vector3 origin(1.0f + static_cast<float>(i % 10) * 3.7f, 1.2f, 1.0f + static_cast<float>(i / 10) * 7.1f);
      hits += Physics::Raycast(arena.world, origin, {static_cast<float>(i % 7) - 3, -0.1f, 1}, hit, 100);
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FiftyRaycasts)->Unit(benchmark::kMicrosecond);

}  // namespace
