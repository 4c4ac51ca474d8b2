#pragma once

// Calling a behaviour's operation by its name: named messages (GameObject::SendMessage), animation
// events and UI bindings all go through here, so an operation is found the same way whoever calls
// it. Each behaviour declares its operations in Fields(), beside its fields; the table of a type is
// collected once and kept.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/field_visitor.h"

namespace engine {

// The optional argument of a bound call, one field per kind. Records that hold one declare its
// fields inline with Declare(), so content writes them beside "operation".
struct BoundArgument {
  int intArgument = 0;
  float floatArgument = 0;
  bool boolArgument = false;
  std::string textArgument;

  void Declare(FieldVisitor& v);
  bool empty() const;
  // The argument as an operation taking `wanted` receives it; false (with the reason in `problem`)
  // when a value was given in a field of another kind.
  bool Resolve(OperationArg::Kind wanted, OperationArg& out, std::string& problem) const;
};

// The operation of that name declared by the component's type, or null. Tables are built once per
// type.
const OperationDesc* FindOperation(Component& component, std::string_view operation);
// The names of every operation the component's type declares, in name order.
std::vector<std::string> OperationNames(Component& component);

// Calls `operation` on every behaviour of `target` that declares it (or, with a component type
// name, on the components of that type), each with the argument as its operation takes it. Problems
// (no receiver, an argument of the wrong kind) are printed with `where` and the object's path.
// Returns the number of calls made.
int CallOperation(GameObject& target, std::string_view componentType, std::string_view operation,
                  const BoundArgument& argument, std::string_view where);
// As above with an argument computed at run time (a slider's new value), used when the binding
// gives none of its own.
int CallOperation(GameObject& target, std::string_view componentType, std::string_view operation,
                  const OperationArg& argument, std::string_view where);

}  // namespace engine
