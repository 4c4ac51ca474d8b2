#pragma once

// Every device of the window feeding the game: the window's own events (close, focus), the mouse
// over the menus, the keyboard and mouse in play, game controllers and fingers. Each device
// writes only to the rig's named controls (through a ControlSink) and the engine's UI events.
//
// The mouse is captured (hidden, raw relative motion for looking) once the player clicks into
// the game while it runs (free space, or the on-screen look pad, which stands in for a mouse on a
// phone), and released by Escape, by a pause (game time stopped), by a scene load and by losing
// the window's focus. Released, it points at menus and on-screen buttons. When the game goes on
// after a pause that released it (Escape's included), it is captured again.
//
// Menus, shops and dialogs are worked by keys and a pad too (menu_navigation.h).
//
// F11 and Alt+Enter switch full screen at any time (stored, as the options' toggle is); the
// touch-only on-screen controls show by the player's option, automatically for a touch player.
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
#include "render/input/menu_navigation.h"
#include "render/input/mouse_recapture.h"
#include "render/input/touch_fingers.h"
#include "render/input/ui_pointer.h"

union SDL_Event;

namespace engine {
class World;
}

namespace render {

class Window;

// Whether SDL knows a key by that name ("W", "Left Shift") or it names a mouse button ("Mouse
// Left"), and its label on this layout.
bool KnownKeyName(std::string_view name);
std::string KeyLabel(std::string_view name);
// Queues a press or a release of the key or mouse button of that name for the next Poll, as the
// keyboard or the mouse would (an input script's key events; a mouse button is pressed where the
// pointer is); false for a name SDL does not know.
bool PushKeyEvent(std::string_view name, bool down);
// The same for a pad's buttons and triggers by SDL's names ("a", "leftshoulder", "righttrigger"),
// labelled "A", "LB", "RT".
bool KnownPadButton(std::string_view name);
std::string PadButtonLabel(std::string_view name);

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

  PointerLook pointerLook() const {
    PointerLook look = mouseCaptured() ? PointerLook{} : pointer_.look();
    look.focused = navigation_.focused();
    return look;
  }
  const MenuNavigation& navigation() const { return navigation_; }
  const Gamepad& gamepad() const { return gamepad_; }

private:
  bool mouseCaptured() const;
  void HandleMouseButton(engine::World& world, const SDL_Event& event);
  void SetCapture(bool captured);
  void FocusLost(engine::World& world);
  // F11 and Alt+Enter switch between full screen and a window at any time; true when it was one.
  bool ToggleFullscreenKey(engine::World& world, const SDL_Event& event);
  // The last device pressed decides whether the player plays by touch.
  void NoteDevice(const SDL_Event& event);
  // The touch-only controls by the player's option: shown, hidden, or (automatic) shown once a
  // finger is seen and hidden again when the mouse, the keyboard or a pad is pressed.
  void ShowTouchControls(engine::World& world);
  // A pad's and a finger's look follow their own stored pairs, read again every frame so a
  // change in the options takes at once.
  void FollowLookScales(engine::World& world);
  // The keyboard plays by the stored bindings, read again whenever they change (a bad line is
  // said on stderr); the rebinding screen learns the layout's key labels from here.
  void FollowKeyBindings(engine::World& world);
  // While the rebinding screen listens, a key, a mouse button, or a pad's button or trigger
  // pressed is bound (Escape keeps the old one).
  bool KeyForRebinding(engine::World& world, const SDL_Event& event);

  Window& window_;
  ControlSink& sink_;
  UiPointer pointer_;
  KeyboardMouse keyboardMouse_;
  Gamepad gamepad_;
  TouchFingers fingers_;
  bool mouseOnControl_ = false;  // the mouse holds an on-screen control as finger 0
  bool touchPlayer_ = false;     // a finger was the last device pressed
  MouseRecapture recapture_;
  MenuNavigation navigation_;
  bool bindingsRead_ = false;
  std::string keyBindingsText_, padBindingsText_;  // the stored bindings the devices play by
  std::string sceneName_;
};

}  // namespace render
