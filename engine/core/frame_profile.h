#pragma once

// Where a frame's time goes, for the benchmark: the world adds each part's share of the frame to a
// profile it is given, measured on the steady clock. With no profile nothing is measured.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

enum class FramePart {
  Behaviours,  // FixedUpdate, Update and LateUpdate of every behaviour: the AI, the player, the game
  Physics,     // the physics steps and their contact callbacks
  Navigation,  // navigation agents, the crowd and local avoidance
  Animation,   // animation controllers and particle effects
  Audio,       // the voices' clocks and the mix handed to the output
  Routines,    // resumable routines
  Interface,   // the interface pass (UI widgets)
  Drawing,     // the render hook: the window's drawing
  Other,       // every other system, starts, the end of the frame (settings, destruction, loads)
  kCount
};

inline constexpr size_t kFramePartCount = static_cast<size_t>(FramePart::kCount);
// "behaviours", "physics", ...
const char* FramePartName(FramePart part);

struct FrameProfile {
  std::array<int64_t, kFramePartCount> ns{};
  int64_t& operator[](FramePart part) { return ns[static_cast<size_t>(part)]; }
  int64_t operator[](FramePart part) const { return ns[static_cast<size_t>(part)]; }
};

}  // namespace engine
