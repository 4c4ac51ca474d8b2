#pragma once

// The keyboard and the mouse as the rig's controls:
//   W A S D / arrows  move ("Horizontal", "Vertical": -1, 0 or 1 per axis)
//   mouse motion      look ("Mouse X", "Mouse Y"), while the mouse is captured
//   left / right      "Attack" / "Zoom", while captured
//   R E Space         "Reload", "Interact", "Jump"
//   Shift Ctrl        "Run", "Crouch" (either side)
//   wheel, Q / F      "SetPrevWeapon" / "SetNextWeapon"
//   Escape            "Pause"
// Key repeats are ignored: a held key is one press.

#include <array>

#include "render/input/control_sink.h"

union SDL_Event;

namespace render {

class KeyboardMouse {
public:
  // Look units per point of mouse motion.
  static constexpr float kLookPerPoint = 0.1f;

  explicit KeyboardMouse(ControlSink& sink) : sink_(sink) {}

  // True when the event was a key or a captured mouse event this device used.
  bool Handle(const SDL_Event& event, bool mouseCaptured);
  // Lets go of everything held (focus lost, mouse released).
  void ReleaseAll();

private:
  enum Direction { kLeft, kRight, kBack, kForward, kDirections };
  void SetHeld(std::string_view button, bool held);
  void UpdateMove();

  ControlSink& sink_;
  std::array<bool, kDirections> directions_{};
  // Buttons held by this device, so a release is sent only for what it pressed.
  std::array<std::string_view, 16> held_{};
};

}  // namespace render
