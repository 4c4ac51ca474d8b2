#include "rig/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "rig/controls.h"

namespace rig {

void TouchJoystick::Fields(engine::FieldVisitor& v) {
  TouchControl::Fields(v);
  v("horizontalAxis", horizontalAxis);
  v("verticalAxis", verticalAxis);
  v("deadZone", deadZone, engine::Range(0, 0.99));
  v("knob", knob);
  v.State("value", value_);
}

void TouchJoystick::OnFingerDown(engine::Vector2 point, const engine::ScreenRect& rect) { Follow(point, rect); }

void TouchJoystick::OnFingerMoved(engine::Vector2 point, const engine::ScreenRect& rect) { Follow(point, rect); }

void TouchJoystick::OnFingerUp() { Set({0, 0}); }

void TouchJoystick::Follow(engine::Vector2 point, const engine::ScreenRect& rect) {
  const engine::Vector2 half = rect.size * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  engine::Vector2 offset = (point - rect.center()) / half;
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  if (!std::isfinite(length)) return;
  if (length > 1) offset /= length;
  // The dead zone is cut out and the rest stretched, so the axis still reaches 1 at the edge.
  if (length <= deadZone) {  // also the very centre, where the offset has no direction
    Set({0, 0});
    return;
  }
  const float scaled = (std::min(length, 1.0f) - deadZone) / (1 - deadZone);
  Set(offset / std::min(length, 1.0f) * scaled);
}

void TouchJoystick::Set(engine::Vector2 value) {
  value_ = value;
  if (Controls* rig = controls()) {
    if (!horizontalAxis.empty()) rig->SetAxis(horizontalAxis, value.x);
    if (!verticalAxis.empty()) rig->SetAxis(verticalAxis, value.y);
  }
  if (engine::UIRect* k = knob.get()) {
    // The knob travels within the joystick's own size as placed on this screen, in the canvas's
    // reference pixels.
    const engine::UIRect* base = GetComponent<engine::UIRect>();
    const engine::Vector2 reach = base ? base->SizeDeltaOn(screenSize()) * 0.5f : engine::Vector2{0, 0};
    k->anchoredPosition = value * reach;
  }
}

}  // namespace rig
