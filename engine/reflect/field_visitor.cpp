#include "engine/reflect/field_visitor.h"

namespace engine {

const char* OperationArgKindName(OperationArg::Kind kind) {
  switch (kind) {
    case OperationArg::Kind::None: return "no argument";
    case OperationArg::Kind::Int: return "an int";
    case OperationArg::Kind::Float: return "a float";
    case OperationArg::Kind::Bool: return "a bool";
    case OperationArg::Kind::Text: return "a text";
  }
  return "?";
}

bool ConvertOperationArg(const OperationArg& given, OperationArg::Kind wanted, OperationArg& out) {
  if (given.kind == wanted) {
    out = given;
    return true;
  }
  if (wanted == OperationArg::Kind::None) {
    // An operation without a parameter ignores an argument bound to it, as a button may pass one.
    out = OperationArg{};
    return true;
  }
  if (wanted == OperationArg::Kind::Float && given.kind == OperationArg::Kind::Int) {
    out = OperationArg::Float(static_cast<float>(given.intValue));
    return true;
  }
  return false;
}

}  // namespace engine
