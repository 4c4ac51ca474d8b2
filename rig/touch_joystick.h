#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"
#include "rig/touch_control.h"

namespace rig {

// The on-screen joystick: the finger's offset from the control's centre, as a fraction of its half
// size and at most 1 long, is set on two axes of the rig ("Horizontal" and "Vertical"); lifting the
// finger puts them back at 0. The knob, when given, follows the finger.
class TouchJoystick final : public TouchControl {
  UC_COMPONENT(TouchJoystick, TouchControl)

public:
  void Fields(engine::FieldVisitor& v) override;

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // Offsets shorter than this fraction of the reach read as 0.
  float deadZone = 0.1f;
  engine::Ref<engine::UIRect> knob;

  // The axes as the joystick last set them.
  engine::Vector2 value() const { return value_; }

protected:
  void OnFingerDown(engine::Vector2 point, const engine::ScreenRect& rect) override;
  void OnFingerMoved(engine::Vector2 point, const engine::ScreenRect& rect) override;
  void OnFingerUp() override;
  void OnClicked(engine::Vector2, const engine::ScreenRect&) override {}

private:
  void Follow(engine::Vector2 point, const engine::ScreenRect& rect);
  void Set(engine::Vector2 value);

  engine::Vector2 value_{0, 0};
};

}  // namespace rig
