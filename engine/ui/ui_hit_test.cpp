/*
 * Finds the widget a press lands on and presses it. One walk over the world's objects keeps the
 * topmost pointer target under the point, and the widget is then looked for from that object
 * upwards, so a press on an icon inside a button reaches the button.
 */
#include "engine/ui/ui_hit_test.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget_press.h"

namespace engine {

namespace {

// One enabled component is enough: a graphic with raycastTarget on, or a selectable, even one that
// is not interactable.
bool IsPointerTarget(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->isMarkedForDestroy() || !c->enabled()) continue;
    if (auto* graphic = dynamic_cast<const Graphic*>(c.get()); graphic && graphic->raycastTarget) return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

struct Hit {
  GameObject* object = nullptr;
  ScreenRect rect;
  int sortingOrder = 0;
};

Hit FindTopmost(World& world, Vector2 point, Vector2 screenSize) {
  Hit best;
  world.VisitObjects([&](GameObject& object) {
    // Each path returns true so that the visit goes on, since a later object may still cover the
    // best hit so far.
    if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return true;
    const UIRect* rect = object.GetComponent<UIRect>();
    if (!rect || !IsPointerTarget(object)) return true;
    const Canvas* canvas = rect->canvas();
    if (!canvas || !canvas->enabled()) return true;
    ScreenRect screenRect = rect->ComputeScreenRect(screenSize);
    if (!screenRect.Contains(point)) return true;
    // Visited in drawing order within a canvas, so a later hit of the same order is on top.
    if (!best.object || canvas->sortingOrder >= best.sortingOrder) best = {&object, screenRect, canvas->sortingOrder};
    return true;
  });
  return best;
}

}  // namespace

Selectable* UIHitTest(World& world, Vector2 screenPoint, Vector2 screenSize) {
  Hit hit = FindTopmost(world, screenPoint, screenSize);
  if (!hit.object) return nullptr;
  Selectable* owner = hit.object->GetComponentInParent<Selectable>();
  // Tested on the winner alone, after the search, so a press never falls through to a widget
  // underneath.
  return owner && owner->IsInteractable() ? owner : nullptr;
}

Selectable* UIClick(World& world, Vector2 screenPoint, Vector2 screenSize) {
  Selectable* target = UIHitTest(world, screenPoint, screenSize);
  if (!target) return nullptr;
  PressWidget(*target, screenPoint, screenSize);
  return target;
}

}  // namespace engine
