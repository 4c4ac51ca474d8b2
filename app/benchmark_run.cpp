#include "app/benchmark_run.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/benchmark_stats.h"
#include "app/demo_session.h"
#include "app/frame_meter.h"
#include "app/game_start.h"
#include "app/input_script.h"
#include "app/state_dump.h"
#include "app/stop_signal.h"
#include "app/timedemo.h"
#include "engine/content/content_library.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"

namespace app {

int WarmUpFrames(int frames) { return std::min(kMaxWarmUpFrames, frames / 10); }

TimedemoPlayed PlayTimedemoHeadless(engine::World& world, const TimedemoPass& pass, std::ostream&, std::ostream& err) {
  InputScript script = pass.demo.script;  // each pass gives the input from its first event
  const engine::Vector2 screen{static_cast<float>(pass.demo.start.width), static_cast<float>(pass.demo.start.height)};
  world.renderHook = [&world, aspect = screen.x / screen.y] { SetMainCameraAspect(world, aspect); };
  TimedemoPlayed played;
  for (; played.frames < pass.frames && !world.quitRequested() && !StopSignal(); ++played.frames) {
    script.GiveFrame(world, static_cast<uint64_t>(played.frames) + 1, screen, err);
    if (pass.meter) pass.meter->Begin();
    world.RunFrame(kHeadlessFrameNs);
    if (pass.meter) pass.meter->End();
  }
  world.Quit();
  return played;
}

int RunBenchmark(const Options& options, const TimedemoPlayer& play, const ScreenshotWriter& writeScreenshot,
                 std::ostream& out, std::ostream& err) {
  std::optional<RunContent> located = LocateRunContent(options, err);
  if (!located) return 2;
  std::optional<Demo> demo = OpenTimedemo(*located, err);
  if (!demo) return 2;
  // The first world, with the content loaded and checked, serves the warm-up; every run after it
  // starts a world of its own on the same content, from the recording's stored settings.
  std::optional<StartedGame> game = StartGame(options, &*demo, err);
  if (!game) return 2;
  const int frames = std::min(DemoFrames(*demo), options.frames.value_or(kMaxFrames));
  const int runs = options.benchmarkRuns;
  BenchmarkSetting setting;
  setting.warmUpFrames = WarmUpFrames(frames);
  setting.allocationsCounted = HeapAllocationsCounted();
  if (!located->mods.empty()) out << "undercroft: mods in use: " << ModsText(located->mods) << "\n";
  out << "undercroft: benchmark of the timedemo from scene \"" << demo->start.scene << "\", " << frames
      << " frames of 1/60 s, seed " << demo->start.seed << ", " << runs << (runs == 1 ? " run" : " runs") << " after a warm-up of "
      << setting.warmUpFrames << " frames\n";

  if (setting.warmUpFrames > 0) {
    const TimedemoPlayed warmed = play(*game->world, {*demo, setting.warmUpFrames}, out, err);
    if (warmed.status != 0) return warmed.status;
  }
  BenchmarkStats stats(static_cast<size_t>(frames), runs);
  // One world at a time: the game's own singletons belong to the world that is playing.
  std::unique_ptr<engine::World> world = std::move(game->world);
  int ran = 0;
  for (int run = 0; run < runs && !StopSignal(); ++run) {
    world.reset();
    world = StartWorld(*game->content, demo->start.scene, demo->start.seed, DemoSettings(demo->start), err);
    if (!world) return 2;
    FrameMeter meter(*world, stats);
    TimedemoPass pass{*demo, frames, &meter};
    if (run + 1 == runs) {
      pass.screenshot = options.screenshot;
      pass.frameStats = options.frameStats;
    }
    const TimedemoPlayed played = play(*world, pass, out, err);
    if (played.status != 0) return played.status;
    setting.glRenderer = played.glRenderer;
    ran = played.frames;
    stats.EndRun(engine::FormatHash(engine::StateHash(*world)));
    // A signal or a closed window cuts the run short and ends the benchmark: its figures are of
    // the frames played.
    if (played.frames < frames) break;
  }
  if (StopSignal()) err << "undercroft: stopped by signal " << StopSignalName() << " after " << ran << " frames of the last run\n";

  char gameTime[32];
  std::snprintf(gameTime, sizeof gameTime, "%.3f", world->time().time());
  out << "ran " << ran << " frames, " << gameTime << " s of game time, scene \"" << world->activeScene().name << "\", "
      << world->objectCount() << " objects\n";
  // A shortened run ends elsewhere than the recording by design: nothing to compare then.
  if (demo->end && static_cast<uint64_t>(ran) == demo->end->frames) setting.recordedHash = demo->end->stateHash;
  stats.Print(setting, out);
  std::string problem;
  int status = 0;
  if (!options.benchmarkJson.empty() && !stats.WriteJson(options.benchmarkJson, setting, problem)) {
    err << "undercroft: " << problem << "\n";
    status = 2;
  }
  if (!options.dumpStateFile.empty() && !WriteStateDump(*world, options.dumpStateFile, problem)) {
    err << "undercroft: " << problem << "\n";
    status = 2;
  }
  // In the window the last run's picture is taken as it is shown; headless it is drawn now.
  if (!options.screenshot.empty() && setting.glRenderer.empty()) {
    if (!writeScreenshot) problem = "screenshot: this program draws nothing, so no picture was written";
    if (!writeScreenshot || !writeScreenshot(*world, options, problem)) {
      err << "undercroft: " << problem << "\n";
      status = 2;
    } else {
      out << "screenshot: " << options.screenshot << " (" << options.width << "x" << options.height << ")\n";
    }
  }
  if (StopSignal()) return 128 + StopSignal();
  return status;
}

}  // namespace app
