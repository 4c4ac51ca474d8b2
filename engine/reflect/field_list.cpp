/*
 * Lists the fields of a component, asset or record by running a collecting visitor through the
 * object's own field declaration. Entries hold pointers to the live values, not copies, so a list
 * must not be used after its object is gone. Operations are left out, since the collector keeps
 * the visitor's empty VisitOperation.
 */
#include "engine/reflect/field_list.h"

#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {

namespace {
struct FieldCollector : FieldVisitor {
  explicit FieldCollector(std::vector<FieldEntry>& into) : fields(into) { fields.clear(); }
  std::vector<FieldEntry>& fields;
  void Visit(const char* name, const TypeDesc* type, void* value, unsigned flags) override {
    // The range is copied because the visitor's pointer to it is valid only during this call.
    fields.push_back({name, type, value, flags, range() ? std::optional<FieldRange>(*range()) : std::nullopt});
  }
};
}  // namespace

void ListFieldsInto(Component& component, std::vector<FieldEntry>& out) {
  FieldCollector collector(out);
  component.Fields(collector);
}

// The type must describe a record, and value must point to an object of that type.
void ListRecordFieldsInto(const TypeDesc& record, void* value, std::vector<FieldEntry>& out) {
  FieldCollector collector(out);
  record.record->fields(value, collector);
}

std::vector<FieldEntry> ListFields(Component& component) {
  std::vector<FieldEntry> fields;
  ListFieldsInto(component, fields);
  return fields;
}

std::vector<FieldEntry> ListFields(Asset& asset) {
  std::vector<FieldEntry> fields;
  FieldCollector collector(fields);
  asset.Fields(collector);
  return fields;
}

std::vector<FieldEntry> ListRecordFields(const TypeDesc& record, void* value) {
  std::vector<FieldEntry> fields;
  ListRecordFieldsInto(record, value, fields);
  return fields;
}

}  // namespace engine
