#pragma once

// Every device of the window feeding the game: the window's own events (close, focus), the mouse
// over the menus, the keyboard and mouse in play, game controllers and fingers. Each device
// writes only to the rig's named controls (through a ControlSink) and the engine's UI events.
//
// The mouse is captured (hidden, raw relative motion for looking) once the player clicks into
// the game while it runs (free space, or the on-screen look pad, which stands in for a mouse on a
// phone), and released by Escape, by a pause (game time stopped), by a scene load and by losing
// the window's focus. Released, it points at menus and on-screen buttons.
//
// Losing focus lets go of everything held and pauses the game the way a player would: it presses
// the game's pause button when one is shown, else, while the game runs with no menu up, the rig's
// "Pause" control.

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "render/input/control_sink.h"
#include "render/input/gamepad.h"
#include "render/input/keyboard_mouse.h"
#include "render/input/touch_fingers.h"
#include "render/input/ui_pointer.h"

union SDL_Event;

namespace engine {
class World;
}

namespace render {

class Window;

// Clicks the shown, pressable button bound to the game's pause operation; false when none is shown.
bool PressPauseButton(engine::World& world, engine::Vector2 screenSize);
// Whether a menu is up: a shown, pressable button, toggle or slider (the rig's on-screen controls
// are not menus).
bool MenuShown(engine::World& world);

class InputDevices {
public:
  // The operation the game's pause button calls.
  static constexpr const char* kPauseOperation = "PauseGameButtonPressed";
  // The rig's finger number of the mouse.
  static constexpr int kMouseFinger = 0;

  InputDevices(Window& window, ControlSink& sink);

  // Handles every pending event, then once-a-frame work (stick look, capture). False when the
  // player closed the window.
  bool Poll(engine::World& world, float secondsSinceLastPoll);
  // One event, as Poll hands them on.
  bool Handle(engine::World& world, const SDL_Event& event);

  PointerLook pointerLook() const { return mouseCaptured() ? PointerLook{} : pointer_.look(); }
  const Gamepad& gamepad() const { return gamepad_; }

private:
  bool mouseCaptured() const;
  void HandleMouseButton(engine::World& world, const SDL_Event& event);
  void SetCapture(bool captured);
  void FocusLost(engine::World& world);

  Window& window_;
  ControlSink& sink_;
  UiPointer pointer_;
  KeyboardMouse keyboardMouse_;
  Gamepad gamepad_;
  TouchFingers fingers_;
  bool mouseOnControl_ = false;  // the mouse holds an on-screen control as finger 0
  std::string sceneName_;
};

}  // namespace render
