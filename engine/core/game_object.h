#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

struct Scene;

namespace detail {
// The component as a T, or none: dynamic_cast<T*>, remembered for each component type it has
// met. Lookups by type run on every clone's waking and every frame, and a cast that fails walks
// the whole class chain comparing type names. Where a T lies within a component depends on the
// component's type alone, so the answer found once per type stands.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_same_v<T, Component>) {
    return component;
  } else {
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    struct Known {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = kNotOne;
    };
    static Known known[64];  // by the address of the type's description
    const std::type_info* type = &typeid(*component);
    Known& slot = known[(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58];
    char* start = reinterpret_cast<char*>(component);
    if (slot.type != type) {
      T* cast = dynamic_cast<T*>(component);
      slot = {type, cast ? reinterpret_cast<char*>(cast) - start : kNotOne};
    }
    return slot.offset == kNotOne ? nullptr : reinterpret_cast<T*>(start + slot.offset);
  }
}
}  // namespace detail

// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// Objects of a world are made by the world (CreateObject, Instantiate, scene loads); objects with
// no world are the insides of templates, which are only ever cloned.
class GameObject final : public Object {
public:
  static constexpr const char* kTypeName = "GameObject";

  GameObject(World* world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  // Assigned, not moved: a reused clone takes its original's name into the storage it has.
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_.assign(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs Awake (the first time) and OnEnable through the hierarchy below; deactivation
  // runs OnDisable and stops the routines of every behaviour below.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  World* world() const { return world_; }
  bool isTemplate() const { return world_ == nullptr; }
  bool isMarkedForDestroy() const { return destroyMarked_; }
  // The scene this object's root belongs to (none for templates).
  Scene* scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Attaches the component; on a live, active object it is woken and enabled at once.
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Room for `count` components in all, so an object built with a known number (a clone) grows
  // its list once.
  void ReserveComponents(size_t count) { components_.reserve(count); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->isMarkedForDestroy()) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->isMarkedForDestroy()) out.push_back(t);
    }
  }
  // This object first, then its descendants depth first; active objects only unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->children()) {
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // Calls the operation of that name on every enabled or disabled behaviour of this object that
  // declares it. Returns the number of receivers.
  int SendMessage(std::string_view operation, const OperationArg& arg = {});

  // "Rooms/Room3/Door" relative to this object's root-level scene; for messages and dumps.
  std::string HierarchyPath() const;

private:
  friend class ClonePool;
  friend class World;
  friend class Transform;

  void SetActiveInHierarchy(bool active);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyMarked_ = false;
  Scene* scene_ = nullptr;  // set on roots only
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;
  size_t worldIndex_ = 0;  // position in the world's list of objects
  // On the root of a clone of a pooled template: 1 + the template's place in the world's clone
  // pool, where the clone goes back when it is destroyed. 0 for every other object.
  uint32_t clonePoolSlot_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
