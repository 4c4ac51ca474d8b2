#pragma once

// Game controllers through SDL's game-controller API, plugged in or out at any time:
//   left stick        move ("Horizontal", "Vertical")
//   right stick       look ("Mouse X", "Mouse Y"), faster the further it leans
//   right / left trigger   "Attack" / "Zoom"
//   A B X Y           "Jump", "Crouch", "Reload", "Interact"
//   shoulders         "SetPrevWeapon" / "SetNextWeapon"
//   left stick click  "Run";  Start  "Pause"
// Those buttons and triggers are the defaults; the player's own bindings (rig/key_bindings.h)
// replace them, and may put any action on any button or trigger. A trigger is pressed once it is
// pulled past kTriggerThreshold.
// Sticks have a radial dead zone (a resting stick that drifts reads 0 in every direction) and a
// response curve past it (small leans for fine aim, full lean for a fast turn).

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "render/input/control_sink.h"

union SDL_Event;
struct _SDL_GameController;

namespace rig {
class KeyBindings;
}

namespace render {

// A stick's value after the radial dead zone and the response curve: 0 inside `deadZone`, then
// rising from 0 to 1 as (lean past the dead zone)^exponent, in the stick's own direction.
engine::Vector2 ShapeStick(engine::Vector2 raw, float deadZone, float exponent);

// A pad's buttons and its two triggers, numbered together: SDL's button numbers first, then the
// left and the right trigger. -1 for a name that is neither ("a", "leftshoulder", "lefttrigger"
// are known).
int PadInputOf(std::string_view name);

class Gamepad {
public:
  static constexpr float kDeadZone = 0.18f;
  static constexpr float kMoveExponent = 1.0f;
  static constexpr float kLookExponent = 2.0f;
  // Look units per second with the right stick fully leaned.
  static constexpr float kLookPerSecond = 60.0f;
  static constexpr float kTriggerThreshold = 0.35f;
  static constexpr size_t kButtons = 32;  // more than SDL numbers
  static constexpr size_t kLeftTrigger = kButtons, kRightTrigger = kButtons + 1;
  static constexpr size_t kInputs = kButtons + 2;

  explicit Gamepad(ControlSink& sink);
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;
  ~Gamepad();

  // What each button does.
  void SetBindings(const rig::KeyBindings& bindings);
  // Controller events (added, removed, axes, buttons); true when used.
  bool Handle(const SDL_Event& event);
  // While the rebinding screen listens: the name of the button or trigger this event pressed
  // ("a", "righttrigger"), or empty. What it pressed plays nothing until it is let go.
  std::string PressedForBinding(const SDL_Event& event);
  // Once a frame: the right stick's look for `seconds` of real time.
  void Update(float seconds);
  // The right stick's look per axis times this (the player's pad look pair, see LookMotionScale).
  void SetLookScale(engine::Vector2 scale) { lookScale_ = scale; }
  void ReleaseAll();
  // Every pad's left stick together, past the dead zone, up positive: the menus' stick.
  engine::Vector2 leftStick() const;
  int connected() const { return static_cast<int>(pads_.size()); }

private:
  engine::Vector2 lookScale_{1, 1};
  struct Pad {
    _SDL_GameController* controller = nullptr;
    engine::Vector2 leftStick{0, 0}, rightStick{0, 0};
    std::array<bool, 2> triggerPulled{};  // left, right: past the threshold
    std::array<std::string_view, kInputs> pressedAs{};  // by input: the action its press pressed
  };
  void Open(int deviceIndex);
  void Close(int instanceId);
  // A button or trigger of `pad` went down or up; false when it did nothing.
  bool Press(Pad& pad, size_t input);
  bool Release(Pad& pad, size_t input);
  // A trigger's new value: whether it crossed the threshold, and which way.
  enum class TriggerChange { None, Pulled, LetGo };
  static TriggerChange MoveTrigger(Pad& pad, size_t input, float value);
  void ReleaseAll(Pad& pad);
  void UpdateMove();

  ControlSink& sink_;
  std::map<int, Pad> pads_;  // by joystick instance id
  std::array<std::string_view, kInputs> actionOfInput_{};  // by PadInputOf's number
};

}  // namespace render
