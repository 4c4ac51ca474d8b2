#pragma once

// Each component, data asset and plain record declares its fields and its operations once:
//
//   void Fields(FieldVisitor& v) override {
//     Behaviour::Fields(v);
//     v("speed", speed, Range(0, 50)); // set by content (within its range), cloned, hashed
//     v.State("timer", timer);        // run-time state: cloned and hashed, never set by content
//     v.Op<&SlidingDoor::Open>("Open"); // callable by name: messages, animation events, buttons
//   }
//
// The content loader, the cloner, the state hash and the named-operation lookup are all visitors.

#include <string>
#include <type_traits>

#include "engine/reflect/type_desc.h"

namespace engine {

// The numbers content may give a field, both ends included. It applies to every number of the
// field: each component of a vector, each item of a list, each number field of a record holds its
// own. Every number content can set declares one, so a typo or a hostile file cannot ask the
// engine for a billion particles.
struct FieldRange {
  double min;
  double max;
  bool Contains(double value) const { return value >= min && value <= max; }
};
constexpr FieldRange Range(double min, double max) { return FieldRange{min, max}; }

enum FieldFlags : unsigned {
  kFieldContent = 0,
  kFieldState = 1u << 0,  // run-time state; content may not set it
  // Content that only places something on a screen of another shape: loaded and cloned like any
  // content, but left out of the state hash, which checks what happens in play, not where it is drawn.
  kFieldScreenShape = 1u << 1,
};

// The optional argument of an operation called by name (a button's bound argument, say).
struct OperationArg {
  enum class Kind { None, Int, Float, Bool, Text };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string textValue;

  static OperationArg Int(int v) { OperationArg a; a.kind = Kind::Int; a.intValue = v; return a; }
  static OperationArg Float(float v) { OperationArg a; a.kind = Kind::Float; a.floatValue = v; return a; }
  static OperationArg Bool(bool v) { OperationArg a; a.kind = Kind::Bool; a.boolValue = v; return a; }
  static OperationArg Text(std::string v) { OperationArg a; a.kind = Kind::Text; a.textValue = std::move(v); return a; }
};

const char* OperationArgKindName(OperationArg::Kind kind);
// The argument as an operation taking `wanted` receives it: an int passes for a float; anything
// else must match. False when it cannot be given.
bool ConvertOperationArg(const OperationArg& given, OperationArg::Kind wanted, OperationArg& out);

struct OperationDesc {
  OperationArg::Kind argKind;
  void (*invoke)(Component& target, const OperationArg& arg);
};

namespace detail {
template <class M>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
  using Class = C;
  static constexpr OperationArg::Kind kind = OperationArg::Kind::None;
};
template <class C, class A>
struct MethodTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
  static constexpr OperationArg::Kind kind =
      std::is_same_v<Arg, int>           ? OperationArg::Kind::Int
      : std::is_same_v<Arg, float>       ? OperationArg::Kind::Float
      : std::is_same_v<Arg, bool>        ? OperationArg::Kind::Bool
      : std::is_same_v<Arg, std::string> ? OperationArg::Kind::Text
                                         : OperationArg::Kind::None;
  static_assert(kind != OperationArg::Kind::None, "an operation's argument is an int, float, bool or text");
};

template <auto Method>
void InvokeOperation(Component& target, const OperationArg& arg) {
  using Traits = MethodTraits<decltype(Method)>;
  auto& self = static_cast<typename Traits::Class&>(target);
  if constexpr (Traits::kind == OperationArg::Kind::None) {
    (void)arg;
    (self.*Method)();
  } else if constexpr (Traits::kind == OperationArg::Kind::Int) {
    (self.*Method)(arg.intValue);
  } else if constexpr (Traits::kind == OperationArg::Kind::Float) {
    (self.*Method)(arg.floatValue);
  } else if constexpr (Traits::kind == OperationArg::Kind::Bool) {
    (self.*Method)(arg.boolValue);
  } else {
    (self.*Method)(arg.textValue);
  }
}
}  // namespace detail

class FieldVisitor {
public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void operator()(const char* name, T& value) {
    Visit(name, FieldTraits<T>::Desc(), &value, kFieldContent);
  }
  template <class T>
  void operator()(const char* name, T& value, FieldRange range) {
    range_ = &range;
    Visit(name, FieldTraits<T>::Desc(), &value, kFieldContent);
    range_ = nullptr;
  }
  template <class T>
  void operator()(const char* name, T& value, FieldFlags flags) {
    Visit(name, FieldTraits<T>::Desc(), &value, flags);
  }
  template <class T>
  void operator()(const char* name, T& value, FieldRange range, FieldFlags flags) {
    range_ = &range;
    Visit(name, FieldTraits<T>::Desc(), &value, flags);
    range_ = nullptr;
  }
  template <class T>
  void State(const char* name, T& value) {
    Visit(name, FieldTraits<T>::Desc(), &value, kFieldState);
  }
  template <auto Method>
  void Op(const char* name) {
    static const OperationDesc desc{detail::MethodTraits<decltype(Method)>::kind, &detail::InvokeOperation<Method>};
    VisitOperation(name, desc);
  }

  virtual void Visit(const char* name, const TypeDesc* type, void* value, unsigned flags) = 0;
  virtual void VisitOperation(const char* /*name*/, const OperationDesc& /*op*/) {}

protected:
  // The declared range of the field being visited, inside Visit; none when it declares none.
  const FieldRange* range() const { return range_; }

private:
  const FieldRange* range_ = nullptr;
};

}  // namespace engine
