#include "rig/finger_input.h"

#include "engine/core/world.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "rig/controls.h"
#include "rig/touch_control.h"

namespace rig {

namespace {

engine::ScreenRect RectOf(const TouchControl& control, engine::Vector2 screenSize) {
  const engine::UIRect* rect = control.GetComponent<engine::UIRect>();
  return rect ? rect->ComputeScreenRect(screenSize) : engine::ScreenRect{{0, 0}, screenSize};
}

}  // namespace

bool FingerDown(engine::World& world, int finger, engine::Vector2 point, engine::Vector2 screenSize) {
  Controls& rig = Controls::Of(world);
  // A finger id the window reuses before it reported the lift: the old touch is over.
  if (TouchControl* stale = rig.ControlHolding(finger)) stale->LiftFinger(point, RectOf(*stale, screenSize));
  // The same hit test as the engine's UI, so a panel drawn over a control shields it.
  auto* control = dynamic_cast<TouchControl*>(engine::UIHitTest(world, point, screenSize));
  return control && control->TakeFinger(finger, point, RectOf(*control, screenSize), screenSize);
}

void FingerMoved(engine::World& world, int finger, engine::Vector2 point, engine::Vector2 screenSize) {
  Controls* rig = Controls::Find(world);
  if (TouchControl* control = rig ? rig->ControlHolding(finger) : nullptr) {
    control->MoveFinger(point, RectOf(*control, screenSize), screenSize);
  }
}

void FingerUp(engine::World& world, int finger, engine::Vector2 point, engine::Vector2 screenSize) {
  Controls* rig = Controls::Find(world);
  if (TouchControl* control = rig ? rig->ControlHolding(finger) : nullptr) {
    control->LiftFinger(point, RectOf(*control, screenSize));
  }
}

}  // namespace rig
