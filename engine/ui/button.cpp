#include "engine/ui/button.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("onClick", onClick);
  v("cancel", cancel);
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  // A bound operation may destroy this button or change its bindings; work on a copy.
  const std::vector<OperationBinding> bindings = onClick;
  const std::string where = Where("onClick");
  for (size_t i = 0; i < bindings.size(); ++i) bindings[i].Invoke(where + "[" + std::to_string(i) + "]");
  return true;
}

void Button::OnPointerClick(Vector2, const ScreenRect&) { Click(); }

}  // namespace engine
