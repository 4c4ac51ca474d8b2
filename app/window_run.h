#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/benchmark_run.h"
#include "app/command_line.h"

namespace engine {
class World;
}

namespace app {

// Loads the game and plays it in a window. The exit status, or none when no window could be
// opened (the caller then runs headless).
std::optional<int> RunInWindow(const Options& options, std::chrono::steady_clock::time_point launched,
                               std::ostream& out, std::ostream& err);

// The benchmark's timedemo in a window of the recording's size: every frame drawn and shown at
// once, unpaced, the drawing's scene, UI and showing of the picture timed apart. Status 2 when no
// window (nor an offscreen surface) opens: figures of another kind are not passed off as these.
TimedemoPlayed PlayTimedemoInWindow(engine::World& world, const TimedemoPass& pass, std::ostream& out, std::ostream& err);

// Draws the world offscreen and writes the --screenshot file: the headless run's screenshot.
bool WriteOffscreenScreenshot(engine::World& world, const Options& options, std::string& error);

}  // namespace app
