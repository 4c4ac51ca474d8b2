// Building a floor: the dungeon builder laying out the shipped first floor (the doors, encounters,
// map and portal put back as the scene gave them between builds, outside the timing), and loading
// the whole floor scene with its navigation mesh.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game_content.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "game/dungeon/dungeon_map.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"
#include "game/flow/game_manager.h"

namespace {

using namespace engine;

void BM_GenerateDungeon(benchmark::State& state) {
  World world(bench::GameWorldOptions(3));
  world.LoadSceneNow("Floor");
  game::GameManager& manager = *game::GameManager::instance();
  std::vector<Ref<game::SlidingDoor>> doors;
  std::vector<Ref<game::Area>> areas;
  world.VisitObjects([&](GameObject& o) {
    if (auto* door = o.GetComponent<game::SlidingDoor>()) doors.emplace_back(door);
    if (auto* area = o.GetComponent<game::Area>()) areas.emplace_back(area);
    return true;
  });
  std::vector<Ref<GameObject>> markers;
  for (const Ref<GameObject>& cell : manager.dungeonMap->dungeonCells) {
    for (Transform* marker : cell->transform().children()) markers.emplace_back(&marker->gameObject());
  }
  uint64_t seed = 1;
  size_t placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const Ref<game::SlidingDoor>& door : doors) {
      door->teleportDestination = nullptr;
      door->gameObject().SetActive(true);
      if (door->BlockingWall) door->BlockingWall->SetActive(true);
    }
    for (const Ref<game::Area>& area : areas) {
      area->roomPlacement = game::RoomPlacement{};
      area->portal = nullptr;
    }
    for (const Ref<GameObject>& marker : markers) marker->SetActive(false);
    world.random().Seed(seed++);
    state.ResumeTiming();
    manager.GenerateDungeon();
    placed += manager.dungeonLayout.size();
  }
  state.counters["rooms_placed"] = benchmark::Counter(static_cast<double>(placed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateDungeon)->Unit(benchmark::kMicrosecond);

// A floor scene loaded, laid out and given its navigation mesh, as a floor begins.
void BM_LoadFloorWithNavigationMesh(benchmark::State& state) {
  World world(bench::GameWorldOptions(3));
  world.LoadSceneNow("Floor");
  for (auto _ : state) {
    world.LoadSceneNow("Floor");
    NavMesh& mesh = NavMesh::Of(world);
    benchmark::DoNotOptimize(mesh.hasMesh());
  }
  state.counters["navmesh_polygons"] = static_cast<double>(NavMesh::Of(world).polygonCount());
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_LoadFloorWithNavigationMesh)->Unit(benchmark::kMillisecond);

}  // namespace
