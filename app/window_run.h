#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>

#include "app/command_line.h"

namespace app {

// Loads the game and plays it in a window. The exit status, or none when no window could be
// opened (the caller then runs headless).
std::optional<int> RunInWindow(const Options& options, std::chrono::steady_clock::time_point launched,
                               std::ostream& out, std::ostream& err);

}  // namespace app
