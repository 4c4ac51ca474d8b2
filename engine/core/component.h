#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_visitor.h"

namespace engine {

class Behaviour;
class GameObject;
struct CopyPlan;
class Transform;
class World;

// Declares a component type's name and its base, for the type registry, cloning and error
// messages. UC_ABSTRACT_COMPONENT is for bases that are never attached themselves.
#define UC_ABSTRACT_COMPONENT(Type, Base)                                                   \
public:                                                                                     \
  using Super = Base;                                                                       \
  static constexpr const char* kTypeName = #Type;                                           \
  const char* TypeName() const override { return kTypeName; }                               \
                                                                                            \
private:

#define UC_COMPONENT(Type, Base)                                                            \
  UC_ABSTRACT_COMPONENT(Type, Base)                                                         \
public:                                                                                     \
  std::unique_ptr<::engine::Component> CreateSameType() const override {                    \
    return std::make_unique<Type>();                                                        \
  }                                                                                         \
  ::engine::CopyPlanSlot& CopyPlanOfType() const override {                                 \
    static ::engine::CopyPlanSlot slot{sizeof(Type)};                                       \
    return slot;                                                                            \
  }                                                                                         \
                                                                                            \
private:

// Where the cloner keeps how to copy the fields of one component type (clone.cpp), one per type.
struct CopyPlanSlot {
  size_t typeSize;                 // sizeof the type: its declared fields lie within it
  const CopyPlan* plan = nullptr;  // made on the type's first clone
};

// Something attached to a scene object. Engine components (colliders, audio sources, ...) and the
// game's behaviours alike; each declares its fields once in Fields().
class Component : public Object {
public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The world the component lives in; none for the components of a template.
  World* world() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  // Enabling calls OnEnable, disabling OnDisable, when the object is active in the hierarchy.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual const char* TypeName() const = 0;
  // The component as a behaviour, or none: the world asks this of every component it wakes,
  // enables or removes, far more cheaply than a cast.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  // A fresh component of the same type with default values; cloning fills in the fields.
  virtual std::unique_ptr<Component> CreateSameType() const = 0;
  virtual CopyPlanSlot& CopyPlanOfType() const = 0;
  // Called on a component just made to stand in for `old`, of the same type, whose clone is being
  // reused (clone_pool.h): a type whose undeclared lists would otherwise be grown anew on every
  // wake takes over old's storage here, leaving its own values as a new component's. Declared
  // lists and texts are taken over already.
  virtual void TakeStorageOf(Component& /*old*/) {}
  virtual void Fields(FieldVisitor& v) { v("enabled", enabled_); }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lifecycle, called by the engine. Awake once, when the object is first active in the hierarchy;
  // OnEnable/OnDisable as the component's effective state changes; OnDestroy when it is removed.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool awoken() const { return awoken_; }
  bool isMarkedForDestroy() const { return destroyMarked_; }

private:
  friend class ClonePool;
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not run since
  bool destroyMarked_ = false;
};

// References to scene objects, transforms and components, as fields.
template <class T>
struct FieldTraits<Ref<T>> {
  static Component* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return dynamic_cast<T*>(c) ? c : nullptr;
    } else {
      (void)c;
      return nullptr;
    }
  }
  static const TypeDesc* Desc() {
    static const RefDesc ref{std::is_same_v<T, GameObject>  ? RefTarget::GameObject
                             : std::is_same_v<T, Transform> ? RefTarget::Transform
                                                            : RefTarget::Component,
                             T::kTypeName, &Cast};
    static const TypeDesc desc{FieldKind::ObjectRef, std::string("reference to ") + T::kTypeName,
                               &detail::CopyValue<Ref<T>>, nullptr, &ref};
    return &desc;
  }
};

}  // namespace engine
