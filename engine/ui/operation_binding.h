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
#include "engine/core/operation_call.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_visitor.h"

namespace engine {

struct OperationBinding {
  static constexpr const char* kTypeName = "OperationBinding";
  // Scene wiring also shows and hides objects straight from a button: component "GameObject",
  // operation "SetActive" with a bool argument. That is the one operation of an object itself.
  static constexpr const char* kObjectComponent = "GameObject";
  static constexpr const char* kObjectOperation = "SetActive";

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
