#pragma once

// The game in a window. The simulation steps at a fixed rate whatever the drawing rate: each pass
// polls the devices, runs as many world frames of `stepNs` as real time owes (the last of them
// draws through the world's render hook), shows the picture and waits for the next step. A seeded
// run in the window therefore plays exactly as the same run headless. A machine too slow to keep
// up runs at most a few steps a picture and the game slows down rather than skipping ahead.
// Closing the window quits through the engine's quit, so the stored settings are committed.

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

// Where a shown frame's drawing time went, for the benchmark in the window.
struct DrawingTimes {
  int64_t sceneNs = 0;    // issuing the scene's drawing (Renderer::lastSceneNs)
  int64_t uiNs = 0;       // issuing the UI's
  int64_t presentNs = 0;  // showing the picture: the swap, where the graphics device finishes the frame
};

struct WindowGameOptions {
  WindowOptions window;
  std::optional<int> frames;      // stop after this many world frames; none: until the window closes
  int64_t stepNs = 16'666'667;    // the game time of one world frame, as a headless run steps it
  std::optional<int> fpsCap;      // overrides the game's target frame rate; 0 is no cap
  std::string screenshot;         // a PNG of the last frame drawn
  bool frameStats = false;
  // Watching a recorded run: the devices feed nothing to the game; keys change the speed instead
  // (+ or = faster, - slower, 0 or Backspace back to normal, Space pauses and resumes).
  bool playback = false;
  // The timedemo: every world frame is drawn and shown at once, never waiting for real time or a
  // frame rate, with no sound device and the devices unread (closing the window still ends the
  // run). After each frame is shown, `frameShown` is told where its drawing went.
  bool timedemo = false;
  std::function<void(const DrawingTimes&)> frameShown;
  // Set: receives the OpenGL renderer's name once the window is open.
  std::string* glRenderer = nullptr;
  // Called before each world frame with its number (from 1) and the window's size in points: where
  // an input script gives its events.
  std::function<void(uint64_t frame, engine::Vector2 windowSize)> beforeFrame;
  // Asked before each frame: true ends the run as its last frame would (a signal, say).
  std::function<bool()> stopRequested;
  // Called once the last frame has run, before the world quits.
  std::function<void()> beforeQuit;
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// Runs until the window closes, the game quits, the frames are done or a stop is requested. Returns the exit status:
// 0, or 2 when the renderer or the screenshot failed (said on `err`); none when no window (nor an
// offscreen surface) opened, so the caller may run the game headless instead.
std::optional<int> RunWindowGame(engine::World& world, const WindowGameOptions& options, std::ostream& out, std::ostream& err);

}  // namespace render
