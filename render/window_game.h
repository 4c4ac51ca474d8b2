#pragma once

// The game in a window: each frame polls the devices, runs the world's frame (which draws through
// its render hook), shows the picture and waits out the rest of the frame's time. Closing the
// window quits through the engine's quit, so the stored settings are committed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/math/math.h"
#include "render/window/window.h"

namespace engine {
class World;
}

namespace render {

struct WindowGameOptions {
  WindowOptions window;
  std::optional<int> frames;      // stop after this many; none: until the window closes
  std::optional<int> fpsCap;      // overrides the game's target frame rate; 0 is no cap
  std::string screenshot;         // a PNG of the last frame drawn
  bool frameStats = false;
  // Called before each frame with its number (from 1) and the window's size in points: where an
  // input script gives its events.
  std::function<void(uint64_t frame, engine::Vector2 windowSize)> beforeFrame;
  // Asked before each frame: true ends the run as its last frame would (a signal, say).
  std::function<bool()> stopRequested;
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// Runs until the window closes, the game quits, the frames are done or a stop is requested. Returns the exit status:
// 0, or 2 when the renderer or the screenshot failed (said on `err`); none when no window (nor an
// offscreen surface) opened, so the caller may run the game headless instead.
std::optional<int> RunWindowGame(engine::World& world, const WindowGameOptions& options, std::ostream& out, std::ostream& err);

}  // namespace render
