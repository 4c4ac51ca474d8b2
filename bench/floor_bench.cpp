// One frame of the shipped first floor, with the game manager, the HUD and the rig, while the
// player stands, and while the player walks in circles firing the shotgun through the rig. Compare
// the two as a ratio, and against the framework's bare room.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game_content.h"
#include "engine/core/world.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "rig/controls.h"

namespace {

using namespace engine;

constexpr int64_t kFrame = 16'666'667;

void BM_FloorFrame(benchmark::State& state) {
  const bool busy = state.range(0) != 0;
  World world(bench::GameWorldOptions(3));
  world.LoadSceneNow("Floor");
  game::GameManager::instance()->ResetData();  // armed with the new game's three weapons
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);
  rig::Controls& rig = rig::Controls::Of(world);
  fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  if (busy) {
    rig.SetAxis("Vertical", 1);
    rig.SetAxis("Horizontal", 0.3f);
    rig.PressButton("Attack");
  }
  int frame = 0;
  for (auto _ : state) {
    if (busy) {
      rig.AddAxisMotion("Mouse X", 2);  // turning while walking: circles
      // Rounds enough for any run of the benchmark.
      if (++frame % 300 == 0) player->inventory()->GetUnitBank("Shotgun01")->count = 8;
    }
    world.RunFrame(kFrame);
  }
}
BENCHMARK(BM_FloorFrame)->Arg(0)->Arg(1)->Name("FloorFrame/standing=0,walking_and_firing=1");

}  // namespace
