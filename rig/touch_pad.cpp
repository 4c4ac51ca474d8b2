/*
 * Turns a finger's slide into axis motion, each move measured from the point before it, which the
 * finger's coming down sets first.
 */
#include "rig/touch_pad.h"

#include "rig/controls.h"

namespace rig {

void TouchPad::Fields(engine::FieldVisitor& v) {
  TouchControl::Fields(v);
  v("horizontalAxis", horizontalAxis);
  v("verticalAxis", verticalAxis);
  v("sensitivity", sensitivity, engine::Range(-1000, 1000));
  v("axisScale", axisScale, engine::Range(0, 100));
  v.State("last", last_);
}

void TouchPad::OnFingerDown(engine::Vector2 point, const engine::ScreenRect&) { last_ = point; }

void TouchPad::OnFingerMoved(engine::Vector2 point, const engine::ScreenRect& rect) {
  const engine::Vector2 moved = point - last_;
  last_ = point;
  if (rect.size.y <= 0) return;
  Controls* rig = controls();
  if (!rig) return;
  // Both axes divide by the height, so equal slides weigh alike: sensitivity 20 on a
  // 400-pixel-high pad gives 0.05 per pixel.
  const float perPixel = sensitivity / rect.size.y;
  if (!horizontalAxis.empty()) rig->AddAxisMotion(horizontalAxis, moved.x * perPixel * axisScale.x);
  if (!verticalAxis.empty()) rig->AddAxisMotion(verticalAxis, moved.y * perPixel * axisScale.y);
}

}  // namespace rig
