#include "engine/core/unranged_fields.h"

#include "engine/core/game_object.h"
#include "engine/reflect/field_list.h"

namespace engine {

namespace {

// Records nest only a few deep; a record that holds itself is not followed for ever.
constexpr int kDeepestRecord = 8;

bool HoldsNumbers(const TypeDesc& type) {
  switch (type.kind) {
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
      return true;
    case FieldKind::List:
      return HoldsNumbers(*type.list->element);
    default:
      return false;
  }
}

// A record value to read the fields of: the field itself, or the first item of a list of them
// (grown to one item if empty: the instance being checked is a throwaway).
void* RecordIn(const TypeDesc& type, void* value, std::string& path) {
  if (type.kind == FieldKind::Record) return value;
  if (type.kind != FieldKind::List) return nullptr;
  const ListDesc& list = *type.list;
  if (list.fixedSize == 0 || (list.fixedSize < 0 && list.size(value) == 0 && !list.resize(value, 1))) return nullptr;
  path += "[]";
  return RecordIn(*list.element, list.at(value, 0), path);
}

const TypeDesc* RecordType(const TypeDesc& type) {
  if (type.kind == FieldKind::Record) return &type;
  return type.kind == FieldKind::List ? RecordType(*type.list->element) : nullptr;
}

void Check(const std::vector<FieldEntry>& fields, const std::string& prefix, int depth, std::vector<std::string>& out) {
  for (const FieldEntry& f : fields) {
    if (f.flags & kFieldState) continue;  // content never sets run-time state
    const std::string path = prefix + f.name;
    if (HoldsNumbers(*f.type) && !f.range) out.push_back(path);
    const TypeDesc* record = RecordType(*f.type);
    if (!record || depth >= kDeepestRecord) continue;
    std::string recordPath = path;
    if (void* value = RecordIn(*f.type, f.value, recordPath)) {
      Check(ListRecordFields(*record, value), recordPath + ".", depth + 1, out);
    }
  }
}

}  // namespace

std::vector<std::string> UnrangedNumberFields(const TypeRegistry& registry) {
  std::vector<std::string> out;
  GameObject holder(nullptr, "probe");
  Check(ListFields(holder.transform()), std::string(Transform::kTypeName) + ".", 0, out);
  for (const std::string& name : registry.ComponentNames()) {
    std::unique_ptr<Component> component = registry.CreateComponent(name);
    Check(ListFields(*component), name + ".", 0, out);
  }
  for (const std::string& name : registry.AssetNames()) {
    std::unique_ptr<Asset> asset = registry.CreateAsset(name);
    Check(ListFields(*asset), name + ".", 0, out);
  }
  return out;
}

}  // namespace engine
