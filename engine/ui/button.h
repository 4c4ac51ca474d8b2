#pragma once

#include <vector>

#include "engine/ui/operation_binding.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable {
  UC_COMPONENT(Button, Selectable)

public:
  void Fields(FieldVisitor& v) override;

  std::vector<OperationBinding> onClick;
  // Pressed by a keyboard's Escape or a pad's B while its panel is up: the panel's way back.
  bool cancel = false;

  // Calls every bound operation, in order, when the button is interactable. Returns whether it
  // reacted.
  bool Click();
  void OnPointerClick(Vector2 point, const ScreenRect& rect) override;
};

}  // namespace engine
