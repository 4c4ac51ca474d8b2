#pragma once

// Menus, shops and dialogs worked with a keyboard or a pad alone. While a menu is up (any widget a
// player could press, other than the on-screen controls of play and the pause button), the arrow
// keys, Tab and a pad's d-pad move a focus between the widgets a click could reach (a panel over
// another hides the one below; a pad's left stick too, one step as it leans past half way and, held,
// another after a delay and then at a steady pace, so it steps rather than races), Enter, Space and a pad's A press the focused one, left and right
// move a focused slider, and Escape, Backspace and a pad's B press the panel's cancel button
// (`Button.cancel`). The first key only shows where the focus is. A mouse click takes the focus
// away again. Everything reaches the game as the engine's UI clicks, as a mouse's would.

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/selectable.h"

union SDL_Event;

namespace engine {
class World;
}

namespace render {

class MenuNavigation {
public:
  // True when the event was a menu key and a menu was up to take it.
  bool Handle(engine::World& world, const SDL_Event& event, engine::Vector2 screenSize);
  // Once a frame: the pad's left stick (up positive) after `seconds` of real time.
  void StickFrame(engine::World& world, engine::Vector2 stick, float seconds, engine::Vector2 screenSize);
  static constexpr float kStickLean = 0.5f;       // how far the stick leans before it moves the focus
  static constexpr float kStickFirstRepeat = 0.4f;  // seconds held before the second step
  static constexpr float kStickRepeat = 0.15f;      // seconds between the steps after that
  // A pointer press: the focus is the mouse's business again.
  void Forget() { focused_.Reset(nullptr); }
  const engine::Selectable* focused() const { return focused_.get(); }

  // The widgets a key could reach now, in screen order (top to bottom, then left to right).
  static std::vector<engine::Selectable*> Reachable(engine::World& world, engine::Vector2 screenSize);

private:
  enum class Move { kNone, kUp, kDown, kLeft, kRight, kNext, kPrevious, kPress, kBack };
  static Move MoveOf(const SDL_Event& event);
  void Step(engine::World& world, Move move, engine::Vector2 screenSize);

  engine::Ref<engine::Selectable> focused_;
  Move stickMove_ = Move::kNone;  // the way the stick leans now
  bool stickStepped_ = false;     // it has stepped once since it leaned that way
  float untilStickStep_ = 0;      // seconds until the held stick steps again
};

}  // namespace render
