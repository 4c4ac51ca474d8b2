/*
 * Carries out a call that content describes by name. A binding without a target or an operation
 * makes no call, one whose component is "GameObject" switches the object on or off right here, and
 * the rest go to CallOperation. Both Invoke forms return a number of calls, so 0 means that
 * nothing ran.
 */
#include "engine/ui/operation_binding.h"

#include <cstdio>

namespace engine {

void OperationBinding::Fields(FieldVisitor& v) {
  v("target", target);
  v("component", component);
  v("operation", operation);
  argument.Declare(v);
}

namespace {
bool IsObjectActivation(const OperationBinding& b) { return b.component == OperationBinding::kObjectComponent; }
int CallObjectOperation(GameObject& target, std::string_view operation, bool active, std::string_view where) {
  if (operation != OperationBinding::kObjectOperation) {
    std::fprintf(stderr, "%.*s: a GameObject has no operation %.*s (only SetActive)\n", static_cast<int>(where.size()),
                 where.data(), static_cast<int>(operation.size()), operation.data());
    return 0;
  }
  target.SetActive(active);
  return 1;
}
}  // namespace

int OperationBinding::Invoke(std::string_view where) const {
  if (!bound()) return 0;
  if (IsObjectActivation(*this)) return CallObjectOperation(*target, operation, argument.boolArgument, where);
  return CallOperation(*target, component, operation, argument, where);
}

int OperationBinding::Invoke(const OperationArg& dynamic, std::string_view where) const {
  if (!bound()) return 0;
  // The binding's own argument wins: with intArgument 2, a call with 0.7 still passes 2.
  if (!argument.empty()) return Invoke(where);
  if (IsObjectActivation(*this)) {
    // Only a true bool shows the object; a float 1 counts as false and hides it.
    return CallObjectOperation(*target, operation, dynamic.kind == OperationArg::Kind::Bool && dynamic.boolValue, where);
  }
  return CallOperation(*target, component, operation, dynamic, where);
}

}  // namespace engine
