/*
 * Turns window points into hovers, holds and clicks on the engine's widgets. Press hit-tests the
 * point and remembers what it found, Move keeps feeding a held slider, and Release ends the hold
 * and decides whether the widget clicks. A slider therefore acts on the press and on later moves,
 * other widgets on a release over themselves.
 */
#include "render/input/ui_pointer.h"

#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget_press.h"

namespace render {

namespace {

void PressAt(engine::Selectable& widget, engine::Vector2 screenPoint, engine::Vector2 screenSize) {
  engine::PressWidget(widget, screenPoint, screenSize);
}

}  // namespace

engine::Vector2 ToScreenPoint(engine::Vector2 windowPoint, engine::Vector2 windowSize) {
  // Only y flips: in a window 600 points high, y 100 becomes 500.
  return {windowPoint.x, windowSize.y - windowPoint.y};
}

void UiPointer::Move(engine::World& world, engine::Vector2 point, engine::Vector2 windowSize) {
  const engine::Vector2 screen = ToScreenPoint(point, windowSize);
  hovered_ = engine::UIHitTest(world, screen, windowSize);
  // A held slider follows the pointer even when it strays off the bar.
  if (auto* slider = dynamic_cast<engine::Slider*>(pressed_.get()); slider && slider->IsInteractable()) {
    PressAt(*slider, screen, windowSize);
  }
}

bool UiPointer::Press(engine::World& world, engine::Vector2 point, engine::Vector2 windowSize) {
  const engine::Vector2 screen = ToScreenPoint(point, windowSize);
  engine::Selectable* target = engine::UIHitTest(world, screen, windowSize);
  hovered_ = target;
  // A press on free space stores null, so the matching Release returns false.
  pressed_ = target;
  if (auto* slider = dynamic_cast<engine::Slider*>(target)) PressAt(*slider, screen, windowSize);
  return target != nullptr;
}

bool UiPointer::Release(engine::World& world, engine::Vector2 point, engine::Vector2 windowSize) {
  engine::Selectable* held = pressed_.get();
  // The hold ends before PressAt runs the click, so holding() is already false while the widget
  // reacts.
  pressed_ = nullptr;
  if (!held) return false;
  const engine::Vector2 screen = ToScreenPoint(point, windowSize);
  engine::Selectable* under = engine::UIHitTest(world, screen, windowSize);
  hovered_ = under;
  // Sliders took their value while held; other widgets click when let go over themselves.
  if (under == held && held->IsInteractable() && !dynamic_cast<engine::Slider*>(held)) {
    PressAt(*held, screen, windowSize);
  }
  return true;
}

void UiPointer::Leave() {
  hovered_ = nullptr;
}

}  // namespace render
