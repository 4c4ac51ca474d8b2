// Navigation benchmarks: the crowd's frame step with every agent chasing a moving point, as a
// room of enemies chasing the player does, and building the mesh of a floor of 25 rooms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace {

using namespace engine;

constexpr float kRoom = 10;      // room side
constexpr float kWall = 0.5f;    // wall thickness
constexpr float kDoor = 2;       // doorway width
constexpr float kWallHeight = 3;

void Box(World& world, Vector3 center, Vector3 size) {
  GameObject* o = world.CreateObject("Wall");
  o->transform().SetPosition(center);
  o->AddComponent<BoxCollider>()->size = size;
}

// A floor of side x side rooms, each joined to its neighbours by a doorway in the middle of the
// shared wall, with a pillar in every room.
void BuildFloor(World& world, int side) {
  const float extent = side * kRoom;
  Box(world, {extent / 2, -0.5f, extent / 2}, {extent, 1, extent});
  const float segment = (kRoom - kDoor) / 2;
  for (int i = 0; i <= side; ++i) {
    const float line = i * kRoom;
    for (int j = 0; j < side; ++j) {
      const float start = j * kRoom;
      const bool outer = i == 0 || i == side;
      if (outer) {
        Box(world, {line, kWallHeight / 2, start + kRoom / 2}, {kWall, kWallHeight, kRoom});
        Box(world, {start + kRoom / 2, kWallHeight / 2, line}, {kRoom, kWallHeight, kWall});
        continue;
      }
      // Walls along z at x = line, and along x at z = line, each with a doorway.
      Box(world, {line, kWallHeight / 2, start + segment / 2}, {kWall, kWallHeight, segment});
      Box(world, {line, kWallHeight / 2, start + kRoom - segment / 2}, {kWall, kWallHeight, segment});
      Box(world, {start + segment / 2, kWallHeight / 2, line}, {segment, kWallHeight, kWall});
      Box(world, {start + kRoom - segment / 2, kWallHeight / 2, line}, {segment, kWallHeight, kWall});
    }
  }
  for (int x = 0; x < side; ++x) {
    for (int z = 0; z < side; ++z) Box(world, {x * kRoom + 3, 1, z * kRoom + 3}, {1.5f, 2, 1.5f});
  }
}

void BM_NavMeshBuild25Rooms(benchmark::State& state) {
  World world;
  BuildFloor(world, 5);
  NavMesh& nav = NavMesh::Of(world);
  for (auto _ : state) {
    if (!nav.Rebuild()) state.SkipWithError(nav.lastError().c_str());
    benchmark::DoNotOptimize(nav.polygonCount());
  }
  state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}
BENCHMARK(BM_NavMeshBuild25Rooms)->Unit(benchmark::kMillisecond);

void BM_CrowdFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  BuildFloor(world, 5);
  NavMesh& nav = NavMesh::Of(world);
  if (!nav.Rebuild()) {
    state.SkipWithError(nav.lastError().c_str());
    return;
  }
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    // Spread over the floor on a grid of spots inside the rooms, clear of pillars and walls.
    const int spot = i % 400;
    const float x = (spot % 20) * 2.5f + 1.25f + 0.1f * static_cast<float>(i / 400);
    const float z = static_cast<float>(spot / 20) * 2.5f + 1.25f;
    GameObject* o = world.CreateObject("Enemy");
    o->transform().SetPosition({x, 0, z});
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  const float dt = 1.0f / 60.0f;
  float t = 0;
  auto frame = [&] {
    // The chased point walks a circle through the middle rooms.
    t += dt;
    const Vector3 player{25 + 6 * std::cos(t * 0.5f), 0, 25 + 6 * std::sin(t * 0.5f)};
    for (NavMeshAgent* agent : agents) agent->SetDestination(player);
    nav.FrameStep(dt);
  };
  for (int i = 0; i < 30; ++i) frame();  // paths planned, everyone under way
  for (auto _ : state) frame();
  int onMesh = 0;
  for (NavMeshAgent* agent : agents) onMesh += agent->isOnNavMesh() ? 1 : 0;
  state.counters["agents_on_mesh"] = onMesh;
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
