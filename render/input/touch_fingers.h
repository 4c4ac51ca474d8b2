#pragma once

// Fingers on a touch screen, the phone's way of playing: a finger that lands on an on-screen
// control (joystick, fire button, look pad) is that control's until it lifts; one that lands on a
// menu widget presses it; one that lands on free screen space looks around as it drags. Each
// finger is tracked on its own, so a thumb can move while another aims.

#include <array>
#include <cstdint>

#include "engine/math/math.h"
#include "render/input/control_sink.h"
#include "render/input/ui_pointer.h"

union SDL_Event;

namespace engine {
class World;
}

namespace render {

class TouchFingers {
public:
  // Look units for a drag across the whole screen height.
  static constexpr float kLookPerScreen = 60.0f;
  static constexpr int kMaxFingers = 10;

  explicit TouchFingers(ControlSink& sink) : sink_(sink) {}

  // Finger events; `windowSize` in points. True when used.
  bool Handle(engine::World& world, const SDL_Event& event, engine::Vector2 windowSize);
  // A look drag's motion per axis times this (the player's touch look pair, see LookMotionScale).
  void SetLookScale(engine::Vector2 scale) { lookScale_ = scale; }
  // Every finger lifted (focus lost).
  void LiftAll(engine::World& world, engine::Vector2 windowSize);

private:
  enum class Role { None, Control, Widget, Look };
  struct Finger {
    int64_t id = 0;
    Role role = Role::None;
    engine::Vector2 last{0, 0};  // screen points, origin bottom-left
  };
  // The slot of a finger already down, or a free one for a new finger; -1 when all are taken.
  int SlotOf(int64_t id, bool claim);
  void Lift(engine::World& world, int slot, engine::Vector2 point, engine::Vector2 screen);

  ControlSink& sink_;
  engine::Vector2 lookScale_{1, 1};
  UiPointer widgets_;
  std::array<Finger, kMaxFingers> fingers_{};
};

}  // namespace render
