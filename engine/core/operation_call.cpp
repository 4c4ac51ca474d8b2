/*
 * Calls a component's operation by its name, given as text. The first lookup for a component type
 * runs its Fields() with a collector that notes operations and skips plain fields; the table is
 * then kept by type name. Both CallOperation overloads share one loop that picks receivers, finds
 * the operation, obtains an argument of the kind it takes and invokes it. They differ in that
 * argument step: a BoundArgument is resolved strictly from its fields, an OperationArg is
 * converted.
 */
#include "engine/core/operation_call.h"

#include <cstdio>
#include <map>

#include "engine/core/behaviour.h"
#include "engine/core/scratch_vector.h"

namespace engine {

namespace {

using OperationTable = std::map<std::string, const OperationDesc*, std::less<>>;

struct OperationCollector : FieldVisitor {
  OperationTable* table = nullptr;
  void Visit(const char*, const TypeDesc*, void*, unsigned) override {}
  // Keeps the address, not a copy, so the description must outlive the table. A name declared
  // twice keeps the later one.
  void VisitOperation(const char* name, const OperationDesc& op) override { (*table)[name] = &op; }
};

// Fields() runs only for the first component of a type name, so the operations declared must not
// depend on the instance. Map nodes stay put, so the returned reference holds while other types
// are added.
const OperationTable& TableOf(Component& component) {
  static std::map<std::string, OperationTable, std::less<>> tables;
  auto it = tables.find(std::string_view(component.TypeName()));
  if (it == tables.end()) {
    it = tables.emplace(component.TypeName(), OperationTable{}).first;
    OperationCollector collector;
    collector.table = &it->second;
    component.Fields(collector);
  }
  return it->second;
}

// Returns the number of invocations, not of matching components. argFor is asked anew for each
// receiver, as two types may declare one operation with different argument kinds; a refusal is
// reported and the remaining receivers still run.
template <class ArgFor>
int CallEach(GameObject& target, std::string_view componentType, std::string_view operation, std::string_view where,
             ArgFor&& argFor) {
  // Receivers may add components or destroy the target; walk a snapshot of live references.
  ScratchVector<Ref<Component>> receivers;
  for (const auto& c : target.components()) {
    if (c->isMarkedForDestroy()) continue;
    // A given name must equal the component's own type name; a base class's name does not select
    // derived types.
    bool wanted = componentType.empty() ? dynamic_cast<Behaviour*>(c.get()) != nullptr : componentType == c->TypeName();
    if (wanted) receivers->emplace_back(c.get());
  }
  int calls = 0;
  bool declared = false;
  for (const Ref<Component>& ref : *receivers) {
    Component* c = ref.get();
    if (!c) continue;
    const OperationDesc* op = FindOperation(*c, operation);
    if (!op) continue;
    // Set before the argument is tried, so a refused argument is not also reported as a missing
    // operation.
    declared = true;
    OperationArg arg;
    std::string problem;
    if (!argFor(op->argKind, arg, problem)) {
      std::fprintf(stderr, "%.*s: %s.%.*s on \"%s\": %s\n", static_cast<int>(where.size()), where.data(), c->TypeName(),
                   static_cast<int>(operation.size()), operation.data(), target.HierarchyPath().c_str(), problem.c_str());
      continue;
    }
    op->invoke(*c, arg);
    ++calls;
  }
  if (!declared) {
    std::fprintf(stderr, "%.*s: no %s on \"%s\" has an operation %.*s\n", static_cast<int>(where.size()), where.data(),
                 componentType.empty() ? "behaviour" : std::string(componentType).c_str(), target.HierarchyPath().c_str(),
                 static_cast<int>(operation.size()), operation.data());
  }
  return calls;
}

}  // namespace

void BoundArgument::Declare(FieldVisitor& v) {
  v("intArgument", intArgument, Range(-1e9, 1e9));
  v("floatArgument", floatArgument, Range(-1e9, 1e9));
  v("boolArgument", boolArgument);
  v("textArgument", textArgument);
}

bool BoundArgument::empty() const { return intArgument == 0 && floatArgument == 0 && !boolArgument && textArgument.empty(); }

// Zero, false and empty text count as not given, so a wanted int with nothing set passes 0. out
// may be filled even when the result is false.
bool BoundArgument::Resolve(OperationArg::Kind wanted, OperationArg& out, std::string& problem) const {
  using Kind = OperationArg::Kind;
  // Which fields carry a value other than their default.
  const bool hasInt = intArgument != 0, hasFloat = floatArgument != 0, hasBool = boolArgument,
             hasText = !textArgument.empty();
  // Lists the filled fields the wanted kind would leave unused: for an int, intArgument 5 with
  // textArgument "a" yields "textArgument", and the call is refused.
  auto stray = [&](Kind keep, bool intAllowed) {
    std::string others;
    auto add = [&](bool has, Kind kind, const char* field) {
      if (has && kind != keep && !(intAllowed && kind == Kind::Int)) others += others.empty() ? field : std::string(", ") + field;
    };
    add(hasInt, Kind::Int, "intArgument");
    add(hasFloat, Kind::Float, "floatArgument");
    add(hasBool, Kind::Bool, "boolArgument");
    add(hasText, Kind::Text, "textArgument");
    return others;
  };
  std::string others;
  switch (wanted) {
    case Kind::None:
      out = {};
      return true;  // an operation without a parameter ignores a bound argument
    case Kind::Int:
      out = OperationArg::Int(intArgument);
      others = stray(Kind::Int, false);
      break;
    case Kind::Float:
      if (hasInt && hasFloat) {
        problem = "takes a float, but both intArgument and floatArgument are given";
        return false;
      }
      // intArgument 3 alone becomes 3.0; passing true to stray keeps it from being listed.
      out = OperationArg::Float(hasInt ? static_cast<float>(intArgument) : floatArgument);
      others = stray(Kind::Float, true);
      break;
    case Kind::Bool:
      out = OperationArg::Bool(boolArgument);
      others = stray(Kind::Bool, false);
      break;
    case Kind::Text:
      out = OperationArg::Text(textArgument);
      others = stray(Kind::Text, false);
      break;
  }
  if (!others.empty()) {
    problem = std::string("takes ") + OperationArgKindName(wanted) + ", but the binding gives " + others;
    return false;
  }
  return true;
}

const OperationDesc* FindOperation(Component& component, std::string_view operation) {
  const OperationTable& table = TableOf(component);
  auto it = table.find(operation);
  return it == table.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not in declaration order.
std::vector<std::string> OperationNames(Component& component) {
  std::vector<std::string> names;
  for (const auto& [name, op] : TableOf(component)) names.push_back(name);
  return names;
}

int CallOperation(GameObject& target, std::string_view componentType, std::string_view operation,
                  const BoundArgument& argument, std::string_view where) {
  return CallEach(target, componentType, operation, where,
                  [&](OperationArg::Kind wanted, OperationArg& out, std::string& problem) {
                    return argument.Resolve(wanted, out, problem);
                  });
}

int CallOperation(GameObject& target, std::string_view componentType, std::string_view operation,
                  const OperationArg& argument, std::string_view where) {
  return CallEach(target, componentType, operation, where,
                  [&](OperationArg::Kind wanted, OperationArg& out, std::string& problem) {
                    if (ConvertOperationArg(argument, wanted, out)) return true;
                    problem = std::string("takes ") + OperationArgKindName(wanted) + ", was given " +
                              OperationArgKindName(argument.kind);
                    return false;
                  });
}

}  // namespace engine
