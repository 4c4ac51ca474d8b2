#include "engine/reflect/field_list.h"

#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {

namespace {
struct FieldCollector : FieldVisitor {
  std::vector<FieldEntry> fields;
  void Visit(const char* name, const TypeDesc* type, void* value, unsigned flags) override {
    fields.push_back({name, type, value, flags, range() ? std::optional<FieldRange>(*range()) : std::nullopt});
  }
};
}  // namespace

std::vector<FieldEntry> ListFields(Component& component) {
  FieldCollector collector;
  component.Fields(collector);
  return std::move(collector.fields);
}

std::vector<FieldEntry> ListFields(Asset& asset) {
  FieldCollector collector;
  asset.Fields(collector);
  return std::move(collector.fields);
}

std::vector<FieldEntry> ListRecordFields(const TypeDesc& record, void* value) {
  FieldCollector collector;
  record.record->fields(value, collector);
  return std::move(collector.fields);
}

}  // namespace engine
