#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/command_line.h"

namespace engine {
class World;
}

namespace app {

// Frames of a headless run when --frames is not given: a short demo that ends by itself.
inline constexpr int kDemoFrames = 600;
// The fixed frame time of headless runs: 1/60 s.
inline constexpr int64_t kHeadlessFrameNs = 16'666'667;

// Draws the world as it stands at the options' size and writes it to their --screenshot file as a
// PNG; false, with the reason in `error`, when it cannot. Drawing needs the renderer, which only
// the game's program links.
using ScreenshotWriter = std::function<bool(engine::World& world, const Options& options, std::string& error)>;

// Loads the content and the first scene and runs the game without a window (the benchmark is
// benchmark_run.h's). Returns the process
// exit status: 0 after a clean run, 2 when content, stored settings or an output file could not be
// used, 128 + the signal's number when a signal stopped the run (stop_signal.h).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, const ScreenshotWriter& writeScreenshot = {});

// Gives the main camera (the first enabled camera of an active object tagged "MainCamera", the
// one a window draws with) the screen's shape, as a window's renderer gives it, so a run plays and
// hashes the same headless and in a window of that size.
void SetMainCameraAspect(engine::World& world, float aspect);

}  // namespace app
