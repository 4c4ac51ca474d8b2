#include "engine/core/clone.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/field_list.h"

namespace engine {

namespace {

using Remap = std::unordered_map<const Object*, Object*>;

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
      auto mapped = remap.find(target);
      to->Reset(mapped != remap.end() ? mapped->second : target);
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
    case FieldKind::Record:
      CopyFieldLists(ListRecordFields(type, destination), ListRecordFields(type, source), remap);
      return;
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
  remap[&original] = copy;
  remap[&from] = &to;
  for (const auto& component : original.components()) {
    if (component.get() == &from || component->isMarkedForDestroy()) continue;
    Component* added = copy->AddComponent(component->CreateSameType());
    remap[component.get()] = added;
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
  std::vector<ComponentPair> pairs;
  GameObject* copy = CopyStructure(original, nullptr, make, remap, pairs);
  for (const ComponentPair& pair : pairs) {
    CopyFieldLists(ListFields(*pair.copy), ListFields(*pair.original), remap);
  }
  return copy;
}

}  // namespace engine
