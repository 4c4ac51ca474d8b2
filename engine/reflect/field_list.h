#pragma once

#include <optional>
#include <vector>

#include "engine/reflect/field_visitor.h"

namespace engine {

class Asset;
class Component;

struct FieldEntry {
  const char* name;
  const TypeDesc* type;
  void* value;
  unsigned flags;
  std::optional<FieldRange> range;  // the numbers content may give it
};

// The declared fields of a component, asset or record, in declaration order.
std::vector<FieldEntry> ListFields(Component& component);
std::vector<FieldEntry> ListFields(Asset& asset);
std::vector<FieldEntry> ListRecordFields(const TypeDesc& record, void* value);
// The same, into a list the caller keeps (cleared first), for code that lists fields often.
void ListFieldsInto(Component& component, std::vector<FieldEntry>& out);
void ListRecordFieldsInto(const TypeDesc& record, void* value, std::vector<FieldEntry>& out);

}  // namespace engine
