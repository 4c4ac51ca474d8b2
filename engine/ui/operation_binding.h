#pragma once

// Content calls a behaviour's operation by name from a button, a slider, a toggle or an animation
// event. The binding is a plain record, so content writes it as an object of its fields:
//
//   {"target": "Canvas/Shop", "component": "UpgradeShop", "operation": "SetSkillToIncrease",
//    "intArgument": 2}
//
// An operation declares the kind of argument it takes; the binding passes the argument field of
// that kind ("intArgument", "floatArgument", "boolArgument", "textArgument"). An int is also
// accepted by an operation that takes a float. A value given in a field of another kind is an error
// rather than a silent zero.

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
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

struct OperationBinding {
  static constexpr const char* kTypeName = "OperationBinding";

  Ref<GameObject> target;
  std::string component;  // a component type name; empty: every behaviour of the target
  std::string operation;
  BoundArgument argument;

  void Fields(FieldVisitor& v);
  bool bound() const { return target && !operation.empty(); }
  // Calls the bound operation with the binding's own argument. Returns the number of calls made.
  int Invoke(std::string_view where) const;
  // Calls it with `dynamic` unless the binding names an argument of its own.
  int Invoke(const OperationArg& dynamic, std::string_view where) const;
};

}  // namespace engine
