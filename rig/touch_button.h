#pragma once

#include <string>

#include "rig/touch_control.h"

namespace rig {

// An on-screen button: the rig's button `buttonName` is held while a finger rests on it.
class TouchButton final : public TouchControl {
  UC_COMPONENT(TouchButton, TouchControl)

public:
  void Fields(engine::FieldVisitor& v) override;

  std::string buttonName;

protected:
  void OnFingerDown(engine::Vector2 point, const engine::ScreenRect& rect) override;
  void OnFingerUp() override;
  void OnClicked(engine::Vector2 point, const engine::ScreenRect& rect) override;
};

}  // namespace rig
