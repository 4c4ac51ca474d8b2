/*
 * Builds the name table of an enumeration from the text of its declaration and searches it in both
 * directions. Numbers follow the order of the names, and lookups are linear, exact and
 * case-sensitive.
 */
#include "engine/reflect/enum_desc.h"

#include <cctype>

namespace engine {

// The returned pointer belongs to this description and lasts only as long as its values stay
// unchanged.
const char* EnumDesc::NameOf(int number) const {
  for (const EnumValue& v : values) {
    if (v.value == number) return v.name.c_str();
  }
  return nullptr;
}

// On failure number keeps what the caller had in it.
bool EnumDesc::FromName(std::string_view name, int& number) const {
  for (const EnumValue& v : values) {
    if (v.name == name) {
      number = v.value;
      return true;
    }
  }
  return false;
}

namespace detail {

EnumDesc MakeEnumDesc(const char* typeName, const char* commaSeparatedNames, int (*get)(const void*),
                      void (*set)(void*, int)) {
  EnumDesc desc{typeName, {}, get, set};
  std::string current;
  auto flush = [&] {
    if (!current.empty()) {
      // The count so far is the next number, so "A, B, C" gives 0, 1, 2; an empty piece takes
      // none.
      desc.values.push_back({current, static_cast<int>(desc.values.size())});
      current.clear();
    }
  };
  for (const char* c = commaSeparatedNames; *c; ++c) {
    if (*c == ',') {
      flush();
    } else if (!std::isspace(static_cast<unsigned char>(*c))) {
      current += *c;
    }
  }
  flush();
  return desc;
}

}  // namespace detail
}  // namespace engine
