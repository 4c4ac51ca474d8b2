#pragma once

// --benchmark: the timedemo (timedemo.h) played and measured, headless or in the window. A warm-up
// plays the recording's first frames unmeasured (a tenth of the frames measured, at most
// kMaxWarmUpFrames), so the caches, the allocator and the processor's clock have settled; then
// each of the --benchmark-runs runs plays it from its start in a new world of its own, every
// frame measured (frame_meter.h). The figures (benchmark_stats.h) are printed and, with
// --benchmark-json, written as JSON. The stored settings are the recording's, in memory.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/command_line.h"
#include "app/demo_file.h"
#include "app/headless_run.h"

namespace engine {
class World;
}

namespace app {

class FrameMeter;

inline constexpr int kMaxWarmUpFrames = 600;
// The unmeasured frames played before the runs measuring `frames` frames each.
int WarmUpFrames(int frames);

// One play of the timedemo on a world that has just loaded its first scene.
struct TimedemoPass {
  const Demo& demo;
  int frames = 0;
  FrameMeter* meter = nullptr;  // none: the warm-up, unmeasured
  std::string screenshot;       // the picture of the last frame, asked of the last run only
  bool frameStats = false;
};
struct TimedemoPlayed {
  int frames = 0;          // frames run
  int status = 0;          // non-zero: the pass could not be played (the program's exit status)
  std::string glRenderer;  // empty: played headless
};
// Plays the pass's frames on `world`, giving the demo's input, and quits the world at its end.
using TimedemoPlayer =
    std::function<TimedemoPlayed(engine::World& world, const TimedemoPass& pass, std::ostream& out, std::ostream& err)>;

// Headless: each frame a fixed 1/60 s, as the recording was made.
TimedemoPlayed PlayTimedemoHeadless(engine::World& world, const TimedemoPass& pass, std::ostream& out, std::ostream& err);

// The exit status: 0, 2 when the content, the timedemo or an output could not be used, 128 + the
// signal's number when a signal stopped it. `writeScreenshot` draws a headless run's picture.
int RunBenchmark(const Options& options, const TimedemoPlayer& play, const ScreenshotWriter& writeScreenshot,
                 std::ostream& out, std::ostream& err);

}  // namespace app
