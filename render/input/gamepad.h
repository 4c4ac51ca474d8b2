#pragma once

// Game controllers through SDL's game-controller API, plugged in or out at any time:
//   left stick        move ("Horizontal", "Vertical")
//   right stick       look ("Mouse X", "Mouse Y"), faster the further it leans
//   right / left trigger   "Attack" / "Zoom"
//   A B X Y           "Jump", "Crouch", "Reload", "Interact"
//   shoulders         "SetPrevWeapon" / "SetNextWeapon"
//   left stick click  "Run";  Start  "Pause"
// Those buttons are the defaults; the player's own bindings (rig/key_bindings.h) replace them.
// Sticks have a radial dead zone (a resting stick that drifts reads 0 in every direction) and a
// response curve past it (small leans for fine aim, full lean for a fast turn).

#include <array>
#include <map>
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

class Gamepad {
public:
  static constexpr float kDeadZone = 0.18f;
  static constexpr float kMoveExponent = 1.0f;
  static constexpr float kLookExponent = 2.0f;
  // Look units per second with the right stick fully leaned.
  static constexpr float kLookPerSecond = 60.0f;
  static constexpr float kTriggerThreshold = 0.35f;
  static constexpr size_t kButtons = 32;  // more than SDL numbers

  explicit Gamepad(ControlSink& sink);
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;
  ~Gamepad();

  // What each button does.
  void SetBindings(const rig::KeyBindings& bindings);
  // Controller events (added, removed, axes, buttons); true when used.
  bool Handle(const SDL_Event& event);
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
    bool attack = false, zoom = false;
    std::array<std::string_view, kButtons> pressedAs{};  // by button: the action its press pressed
  };
  void Open(int deviceIndex);
  void Close(int instanceId);
  void SetTrigger(bool& state, bool now, std::string_view button);
  void UpdateMove();

  ControlSink& sink_;
  std::map<int, Pad> pads_;  // by joystick instance id
  std::array<std::string_view, kButtons> actionOfButton_{};  // by SDL's button number
};

}  // namespace render
