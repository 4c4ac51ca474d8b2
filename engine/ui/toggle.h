#pragma once

#include <vector>

#include "engine/ui/operation_binding.h"
#include "engine/ui/selectable.h"

namespace engine {

// An on/off switch. A change calls the bound operations with the new state (as a bool) unless a
// binding names its own argument.
class Toggle final : public Selectable {
  UC_COMPONENT(Toggle, Selectable)

public:
  void Fields(FieldVisitor& v) override;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  std::vector<OperationBinding> onValueChanged;

  void OnPointerClick(Vector2 point, const ScreenRect& rect) override;

private:
  bool isOn_ = true;
};

}  // namespace engine
