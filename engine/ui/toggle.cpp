/*
 * Flips a stored state on a press and passes the new state to each binding, but only when it
 * really changes.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("isOn", isOn_);
  v("onValueChanged", onValueChanged);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // A copy, so an operation may edit the bindings during the calls.
  const std::vector<OperationBinding> bindings = onValueChanged;
  const std::string where = Where("onValueChanged");
  for (size_t i = 0; i < bindings.size(); ++i) {
    bindings[i].Invoke(OperationArg::Bool(isOn_), where + "[" + std::to_string(i) + "]");
  }
}

void Toggle::OnPointerClick(Vector2, const ScreenRect&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
