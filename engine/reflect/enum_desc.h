#pragma once

// UC_ENUM(Name, A, B, C) declares `enum class Name { A, B, C }` (values 0, 1, 2, ...) together with
// the names content files and messages use for it, so a field of that type loads "B" or 1 alike.

#include <string>
#include <string_view>

#include "engine/reflect/type_desc.h"

namespace engine::detail {
// Splits "A, B, C" as the preprocessor hands it over into names numbered from 0.
EnumDesc MakeEnumDesc(const char* typeName, const char* commaSeparatedNames, int (*get)(const void*),
                      void (*set)(void*, int));
}  // namespace engine::detail

#define UC_ENUM(Name, ...)                                                                       \
  enum class Name : int { __VA_ARGS__ };                                                         \
  inline const ::engine::EnumDesc* UcEnumDesc(Name*) {                                           \
    static const ::engine::EnumDesc desc = ::engine::detail::MakeEnumDesc(                       \
        #Name, #__VA_ARGS__, [](const void* v) { return static_cast<int>(*static_cast<const Name*>(v)); }, \
        [](void* v, int n) { *static_cast<Name*>(v) = static_cast<Name>(n); });                \
    return &desc;                                                                                \
  }

namespace engine {
// The name of an enumeration value as content writes it ("Front"), or its number for a value
// outside the enumeration.
template <class E>
std::string EnumName(E value) {
  const EnumDesc* desc = UcEnumDesc(static_cast<E*>(nullptr));
  const char* name = desc->NameOf(static_cast<int>(value));
  return name ? std::string(name) : std::to_string(static_cast<int>(value));
}
}  // namespace engine
