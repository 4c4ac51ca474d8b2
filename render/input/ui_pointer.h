#pragma once

// The mouse (or a finger) over the UI: the widget under it lights up, a press holds it down, and
// releasing over the same widget clicks it; a slider follows the pointer while held. Everything
// reaches the game as the engine's UI events (the widget's own click), nothing else.
//
// Points are window points with the origin at the top-left corner, as SDL reports them.

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/selectable.h"
#include "render/ui/ui_renderer.h"

namespace engine {
class World;
}

namespace render {

class UiPointer {
public:
  void Move(engine::World& world, engine::Vector2 point, engine::Vector2 windowSize);
  // True when the press landed on a widget (so it is not also a shot or a look).
  bool Press(engine::World& world, engine::Vector2 point, engine::Vector2 windowSize);
  // True when a widget was held.
  bool Release(engine::World& world, engine::Vector2 point, engine::Vector2 windowSize);
  // The pointer left the window.
  void Leave();

  bool holding() const { return static_cast<bool>(pressed_); }
  PointerLook look() const { return {hovered_.get(), pressed_.get()}; }

private:
  engine::Ref<engine::Selectable> hovered_;
  engine::Ref<engine::Selectable> pressed_;
};

// The engine's screen point (origin bottom-left) of a window point (origin top-left).
engine::Vector2 ToScreenPoint(engine::Vector2 windowPoint, engine::Vector2 windowSize);

}  // namespace render
