/*
 * Passes a press to a widget after telling the world's observer, which is kept in a world system
 * added when an observer is first set. The observer runs first, so it sees the widget before the
 * press changes it.
 */
#include "engine/ui/widget_press.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// Where a world keeps its observer.
class WidgetPressLog final : public WorldSystem {
public:
  WidgetPressObserver observer;
};

}  // namespace

void PressWidget(Selectable& widget, Vector2 screenPoint, Vector2 screenSize) {
  const UIRect* rect = widget.GetComponent<UIRect>();
  // A widget without a UIRect counts as covering the whole screen.
  const ScreenRect area = rect ? rect->ComputeScreenRect(screenSize) : ScreenRect{{0, 0}, screenSize};
  if (World* world = widget.world()) {
    if (auto* log = world->system<WidgetPressLog>(); log && log->observer) {
      // In a rect 200 wide starting at 100, a press at 150 gives 0.25. An axis without extent
      // gives 0.5 instead of dividing by zero.
      const Vector2 within{area.size.x > 0 ? (screenPoint.x - area.min.x) / area.size.x : 0.5f,
                           area.size.y > 0 ? (screenPoint.y - area.min.y) / area.size.y : 0.5f};
      log->observer(widget, within);
    }
  }
  widget.OnPointerClick(screenPoint, area);
}

void ObserveWidgetPresses(World& world, WidgetPressObserver observer) {
  auto* log = world.system<WidgetPressLog>();
  if (!log) log = world.AddSystem(std::make_unique<WidgetPressLog>());
  log->observer = std::move(observer);
}

}  // namespace engine
