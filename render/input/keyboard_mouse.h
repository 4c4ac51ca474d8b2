#pragma once

// The keyboard and the mouse as the rig's controls. Keys are known by their place on the keyboard
// (named here as on a US layout), so W A S D are the same four keys on an AZERTY keyboard:
//   W A S D / arrows  move ("Horizontal", "Vertical": -1, 0 or 1 per axis)
//   mouse motion      look ("Mouse X", "Mouse Y"), while the mouse is captured
//   left / right      "Attack" / "Zoom" ("Mouse Left", "Mouse Right"), while captured
//   R E Space         "Reload", "Interact", "Jump"
//   Shift Ctrl        "Run", "Crouch" (either side)
//   wheel, Q / F      "SetPrevWeapon" / "SetNextWeapon"
//   Escape            "Pause"
//   1 to 5            "Slot1" to "Slot5", the loadout's slots
// Those are the defaults; the player's own bindings (rig/key_bindings.h) replace them, and may put
// any action on a key or on any of the mouse's five buttons. The mouse's buttons play only while
// it is captured: a free pointer's click is the menus'. The wheel always steps the weapons.
// Key repeats are ignored: a held key is one press.

#include <array>
#include <string_view>

#include "render/input/control_sink.h"

union SDL_Event;

namespace rig {
class KeyBindings;
}

namespace render {

// The mouse's buttons by the names bindings store ("Mouse Left", "Mouse Right", "Mouse Middle",
// "Mouse 4", "Mouse 5"), as SDL numbers them (SDL_BUTTON_LEFT ...); 0 for any other name.
int MouseButtonOf(std::string_view name);
// The name of SDL's button number, or empty for one without a name.
std::string_view MouseButtonName(int button);

class KeyboardMouse {
public:
  // Look units per point of mouse motion.
  static constexpr float kLookPerPoint = 0.1f;

  explicit KeyboardMouse(ControlSink& sink);

  // The keys of each action; what is held is let go first.
  void SetBindings(const rig::KeyBindings& bindings);

  // True when the event was a key or a captured mouse event this device used.
  bool Handle(const SDL_Event& event, bool mouseCaptured);
  // Lets go of everything held (focus lost, mouse released).
  void ReleaseAll();

private:
  enum Direction { kLeft, kRight, kBack, kForward, kDirections };  // as DirectionOf numbers them
  // A bound key or mouse button went down or up.
  void Act(std::string_view action, bool down);
  void SetHeld(std::string_view button, bool held);
  void UpdateMove();

  ControlSink& sink_;
  std::array<bool, kDirections> directions_{};
  std::array<std::string_view, 512> actionOfKey_{};  // by scancode: an action of rig::KeyActions
  std::array<std::string_view, 6> actionOfMouseButton_{};  // by SDL's button number, 1 to 5
  // Buttons held by this device, so a release is sent only for what it pressed.
  std::array<std::string_view, 16> held_{};
};

}  // namespace render
