/*
 * Turns a finger landing on the control or leaving it into a press or release queued on the
 * world's rig under buttonName.
 */
#include "rig/touch_button.h"

#include "rig/controls.h"

namespace rig {

void TouchButton::Fields(engine::FieldVisitor& v) {
  TouchControl::Fields(v);
  v("buttonName", buttonName);
}

void TouchButton::OnFingerDown(engine::Vector2, const engine::ScreenRect&) {
  // Without a rig or a name, the touch does nothing.
  if (Controls* rig = controls(); rig && !buttonName.empty()) rig->PressButton(buttonName);
}

void TouchButton::OnFingerUp() {
  if (Controls* rig = controls(); rig && !buttonName.empty()) rig->ReleaseButton(buttonName);
}

void TouchButton::OnClicked(engine::Vector2 point, const engine::ScreenRect& rect) {
  // A tap: held for one frame, released in the next.
  OnFingerDown(point, rect);
  OnFingerUp();
}

}  // namespace rig
