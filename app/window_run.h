#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/command_line.h"

namespace engine {
class World;
}

namespace app {

// Loads the game and plays it in a window. The exit status, or none when no window could be
// opened (the caller then runs headless).
std::optional<int> RunInWindow(const Options& options, std::chrono::steady_clock::time_point launched,
                               std::ostream& out, std::ostream& err);

// Draws the world offscreen and writes the --screenshot file: the headless run's screenshot.
bool WriteOffscreenScreenshot(engine::World& world, const Options& options, std::string& error);

}  // namespace app
