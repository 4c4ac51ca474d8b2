#pragma once

// How the engine sees the type of a declared field. Every component, data asset and plain record
// declares its fields once (see field_visitor.h); these descriptors let one declaration load the
// field from content, copy it when an object is cloned and digest it into the state hash.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

class Asset;
class Component;
class FieldVisitor;
class GameObject;
class RefBase;
class Transform;
template <class T>
class Ref;
template <class T>
class AssetRef;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Vec4,
  Quat,        // a rotation, written in content as Euler degrees
  Rgba,        // a Color
  Enum,
  Mask,        // a LayerMask
  ObjectRef,   // Ref<GameObject>, Ref<Transform> or Ref<SomeComponent>
  AssetRef,    // AssetRef<SomeAsset>
  List,        // std::vector<T> or std::array<T, N>
  Record,      // a plain struct with its own Fields(FieldVisitor&)
};

struct EnumValue {
  std::string name;
  int value;
};

struct EnumDesc {
  std::string typeName;
  std::vector<EnumValue> values;
  int (*get)(const void* value);
  void (*set)(void* value, int number);

  const char* NameOf(int number) const;           // nullptr for a value outside the enumeration
  bool FromName(std::string_view name, int& number) const;
  bool Contains(int number) const { return NameOf(number) != nullptr; }
};

enum class RefTarget { GameObject, Transform, Component };

struct RefDesc {
  RefTarget target;
  const char* typeName;
  // For component references: the component as the referenced type, or nullptr when it is not one.
  Component* (*cast)(Component* component);
};

struct AssetDesc {
  const char* folder;    // where under content/ assets of this kind live
  const char* typeName;
  bool (*accepts)(const Asset& asset);
};

struct ListDesc {
  const struct TypeDesc* element;
  int fixedSize;  // -1 for a list that can grow
  size_t (*size)(const void* list);
  bool (*resize)(void* list, size_t count);  // false when a fixed-size array is given another size
  void* (*at)(void* list, size_t index);
  // Exchanges two lists' contents and storage; none for fixed-size arrays, which hold no storage.
  // A component made anew in place of an old one takes over the old one's room this way.
  void (*swap)(void* one, void* other) = nullptr;
};

struct RecordDesc {
  const char* typeName;
  void (*fields)(void* record, FieldVisitor& visitor);
  size_t size;  // sizeof the record: its declared fields lie within it
};

struct TypeDesc {
  FieldKind kind;
  std::string name;  // as error messages show it: "float", "list of EnemyForSpawn", ...
  void (*copy)(void* destination, const void* source) = nullptr;  // every kind but List and Record
  const EnumDesc* enumDesc = nullptr;
  const RefDesc* ref = nullptr;
  const AssetDesc* asset = nullptr;
  const ListDesc* list = nullptr;
  const RecordDesc* record = nullptr;
};

// A layer mask as content writes it: a number, or a list of layer names.
struct LayerMask {
  int value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
  friend bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
template <class T>
void CopyValue(void* destination, const void* source) {
  *static_cast<T*>(destination) = *static_cast<const T*>(source);
}
template <class T>
const TypeDesc* ValueDesc(FieldKind kind, const char* name) {
  static const TypeDesc desc{kind, name, &CopyValue<T>};
  return &desc;
}
}  // namespace detail

template <> struct FieldTraits<bool> { static const TypeDesc* Desc() { return detail::ValueDesc<bool>(FieldKind::Bool, "bool"); } };
template <> struct FieldTraits<int> { static const TypeDesc* Desc() { return detail::ValueDesc<int>(FieldKind::Int, "int"); } };
template <> struct FieldTraits<float> { static const TypeDesc* Desc() { return detail::ValueDesc<float>(FieldKind::Float, "float"); } };
template <> struct FieldTraits<std::string> { static const TypeDesc* Desc() { return detail::ValueDesc<std::string>(FieldKind::String, "text"); } };
template <> struct FieldTraits<Vector2> { static const TypeDesc* Desc() { return detail::ValueDesc<Vector2>(FieldKind::Vec2, "2-vector"); } };
template <> struct FieldTraits<Vector3> { static const TypeDesc* Desc() { return detail::ValueDesc<Vector3>(FieldKind::Vec3, "3-vector"); } };
template <> struct FieldTraits<Vector4> { static const TypeDesc* Desc() { return detail::ValueDesc<Vector4>(FieldKind::Vec4, "4-vector"); } };
template <> struct FieldTraits<Quaternion> { static const TypeDesc* Desc() { return detail::ValueDesc<Quaternion>(FieldKind::Quat, "rotation"); } };
template <> struct FieldTraits<Color> { static const TypeDesc* Desc() { return detail::ValueDesc<Color>(FieldKind::Rgba, "colour"); } };
template <> struct FieldTraits<LayerMask> { static const TypeDesc* Desc() { return detail::ValueDesc<LayerMask>(FieldKind::Mask, "layer mask"); } };

// Enumerations declared with UC_ENUM (enum_desc.h) describe themselves through ADL.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const TypeDesc* Desc() {
    static const TypeDesc desc{FieldKind::Enum, UcEnumDesc(static_cast<E*>(nullptr))->typeName,
                               &detail::CopyValue<E>, UcEnumDesc(static_cast<E*>(nullptr))};
    return &desc;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static const TypeDesc* Desc() {
    static const ListDesc list{
        FieldTraits<T>::Desc(), -1,
        [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); },
        [](void* l, size_t n) {
          static_cast<std::vector<T>*>(l)->resize(n);
          return true;
        },
        [](void* l, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(l))[i]; },
        [](void* a, void* b) { static_cast<std::vector<T>*>(a)->swap(*static_cast<std::vector<T>*>(b)); }};
    static const TypeDesc desc{FieldKind::List, "list of " + FieldTraits<T>::Desc()->name, nullptr,
                               nullptr, nullptr, nullptr, &list};
    return &desc;
  }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static const TypeDesc* Desc() {
    static const ListDesc list{
        FieldTraits<T>::Desc(), static_cast<int>(N), [](const void*) { return N; },
        [](void*, size_t n) { return n == N; },
        [](void* l, size_t i) -> void* { return &(*static_cast<std::array<T, N>*>(l))[i]; }};
    static const TypeDesc desc{FieldKind::List,
                               "array of " + std::to_string(N) + " " + FieldTraits<T>::Desc()->name,
                               nullptr, nullptr, nullptr, nullptr, &list};
    return &desc;
  }
};

// A plain record: a struct (not a component or asset) with `void Fields(FieldVisitor&)` and a
// `static constexpr const char* kTypeName`.
template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
  T::kTypeName;
} && !std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>;

template <FieldRecord T>
struct FieldTraits<T, void> {
  static const TypeDesc* Desc() {
    static const RecordDesc record{T::kTypeName, [](void* r, FieldVisitor& v) { static_cast<T*>(r)->Fields(v); },
                                   sizeof(T)};
    static const TypeDesc desc{FieldKind::Record, T::kTypeName, nullptr, nullptr, nullptr, nullptr, nullptr, &record};
    return &desc;
  }
};

}  // namespace engine
