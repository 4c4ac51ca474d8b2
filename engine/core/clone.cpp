#include "engine/core/clone.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scratch_vector.h"
#include "engine/reflect/field_list.h"

namespace engine {

namespace {

// Original to copy, sorted by original once the structure is copied. A vector on loan rather
// than a map: cloning an enemy is frequent, and a map allocates a node per entry.
struct Remap {
  ScratchVector<std::pair<const Object*, Object*>> pairs;
  void Add(const Object* original, Object* copy) { pairs->emplace_back(original, copy); }
  void Sort() { std::sort(pairs->begin(), pairs->end()); }
  Object* Find(const Object* original) const {
    const auto& list = *pairs;
    auto it = std::lower_bound(list.begin(), list.end(), original,
                               [](const std::pair<const Object*, Object*>& p, const Object* o) { return p.first < o; });
    return it != list.end() && it->first == original ? it->second : nullptr;
  }
};

void CopyField(const TypeDesc& type, void* destination, void* source, const Remap& remap);

void CopyFieldLists(const std::vector<FieldEntry>& destination, const std::vector<FieldEntry>& source,
                    const Remap& remap) {
  // Same type on both sides, so the declarations line up one to one.
  for (size_t i = 0; i < destination.size() && i < source.size(); ++i) {
    CopyField(*source[i].type, destination[i].value, source[i].value, remap);
  }
}

void CopyField(const TypeDesc& type, void* destination, void* source, const Remap& remap) {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      // Ref<T> is a RefBase with no data of its own.
      auto* from = static_cast<RefBase*>(source);
      auto* to = static_cast<RefBase*>(destination);
      Object* target = from->object();
      Object* mapped = target ? remap.Find(target) : nullptr;
      to->Reset(mapped ? mapped : target);
      return;
    }
    case FieldKind::List: {
      const ListDesc& list = *type.list;
      size_t count = list.size(source);
      list.resize(destination, count);
      for (size_t i = 0; i < count; ++i) {
        CopyField(*list.element, list.at(destination, i), list.at(source, i), remap);
      }
      return;
    }
    case FieldKind::Record: {
      ScratchVector<FieldEntry> to, from;
      ListRecordFieldsInto(type, destination, *to);
      ListRecordFieldsInto(type, source, *from);
      CopyFieldLists(*to, *from, remap);
      return;
    }
    default:
      type.copy(destination, source);
      return;
  }
}

struct ComponentPair {
  Component* original;
  Component* copy;
};

GameObject* CopyStructure(const GameObject& original, GameObject* parent, const MakeObject& make,
                          Remap& remap, std::vector<ComponentPair>& pairs) {
  GameObject* copy = make(original.name(), parent);
  copy->SetTag(original.tag());
  copy->SetLayer(original.layer());
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  remap.Add(&original, copy);
  remap.Add(&from, &to);
  for (const auto& component : original.components()) {
    if (component.get() == &from || component->isMarkedForDestroy()) continue;
    Component* added = copy->AddComponent(component->CreateSameType());
    remap.Add(component.get(), added);
    pairs.push_back({component.get(), added});
  }
  for (Transform* child : from.children()) {
    if (child->gameObject().isMarkedForDestroy()) continue;
    CopyStructure(child->gameObject(), copy, make, remap, pairs);
  }
  // Deactivate last, so the children above were attached under an object that was still active
  // and their own flags stay as their originals have them.
  copy->SetActive(original.activeSelf());
  return copy;
}

}  // namespace

GameObject* CloneHierarchy(const GameObject& original, const MakeObject& make) {
  Remap remap;
  ScratchVector<ComponentPair> pairs;
  GameObject* copy = CopyStructure(original, nullptr, make, remap, *pairs);
  remap.Sort();
  ScratchVector<FieldEntry> to, from;
  for (const ComponentPair& pair : *pairs) {
    ListFieldsInto(*pair.copy, *to);
    ListFieldsInto(*pair.original, *from);
    CopyFieldLists(*to, *from, remap);
  }
  return copy;
}

}  // namespace engine
