#pragma once

#include <string>

#include "rig/touch_control.h"

namespace rig {

// A look pad: a finger sliding over it adds its motion to two axes of the rig ("Mouse X" and
// "Mouse Y"), `sensitivity` units (times `axisScale` per axis) for a slide across the pad's whole
// height.
class TouchPad final : public TouchControl {
  UC_COMPONENT(TouchPad, TouchControl)

public:
  void Fields(engine::FieldVisitor& v) override;

  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 20;
  // Each axis's motion times this too: the player's touch look pair, set by the game's options.
  engine::Vector2 axisScale{1, 1};

protected:
  void OnFingerDown(engine::Vector2 point, const engine::ScreenRect& rect) override;
  void OnFingerMoved(engine::Vector2 point, const engine::ScreenRect& rect) override;
  void OnClicked(engine::Vector2, const engine::ScreenRect&) override {}

private:
  engine::Vector2 last_{0, 0};
};

}  // namespace rig
