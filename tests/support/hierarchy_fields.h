#pragma once

// A hierarchy written out one line per declared field, for tests that compare two copies of one
// original field by field: "Imp/Hand: Aimer.speed = 2". Besides the fields, each object's name,
// tag, layer, active flag and local transform get a line. A reference into the hierarchy is
// written as the path and type of its target, so two copies that point at their own parts alike
// read the same; one outside it is written by its target's address, so both must point at the
// very same thing.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/reflect/field_list.h"

namespace testing_support {

class HierarchyFields {
public:
  static std::vector<std::string> Of(engine::GameObject& root) {
    HierarchyFields writer(root);
    writer.Object(root, root.name());
    return writer.lines_;
  }

private:
  explicit HierarchyFields(engine::GameObject& root) : root_(root) {}

  void Object(engine::GameObject& object, const std::string& path) {
    const engine::Transform& t = object.transform();
    const engine::Vector3 at = t.localPosition(), scale = t.localScale();
    const engine::Quaternion turn = t.localRotation();
    const float turned[4] = {turn.w, turn.x, turn.y, turn.z};
    lines_.push_back(path + ": tag " + object.tag() + ", layer " + std::to_string(object.layer()) + ", active " +
                     std::to_string(object.activeSelf()) + "/" + std::to_string(object.activeInHierarchy()) +
                     ", at " + Numbers(&at.x, 3) + " turned " + Numbers(turned, 4) + " scaled " + Numbers(&scale.x, 3));
    for (const auto& component : object.components()) {
      for (const engine::FieldEntry& field : engine::ListFields(*component)) {
        lines_.push_back(path + ": " + component->TypeName() + "." + field.name + " = " + Value(*field.type, field.value));
      }
    }
    for (engine::Transform* child : t.children()) {
      Object(child->gameObject(), path + "/" + child->gameObject().name());
    }
  }

  static std::string Numbers(const float* values, int count) {
    std::string text = "(";
    for (int i = 0; i < count; ++i) {
      char number[32];
      std::snprintf(number, sizeof number, "%s%.9g", i ? ", " : "", static_cast<double>(values[i]));
      text += number;
    }
    return text + ")";
  }

  // Where a target inside the hierarchy sits: its object's path below the root, and its type.
  bool Inside(const engine::Object* target, std::string& where) const {
    std::vector<engine::GameObject*> todo{&root_};
    while (!todo.empty()) {
      engine::GameObject* object = todo.back();
      todo.pop_back();
      if (target == object) {
        where = "inside " + PathBelowRoot(*object);
        return true;
      }
      for (const auto& component : object->components()) {
        if (target == component.get()) {
          where = "inside " + PathBelowRoot(*object) + "#" + component->TypeName();
          return true;
        }
      }
      for (engine::Transform* child : object->transform().children()) todo.push_back(&child->gameObject());
    }
    return false;
  }

  std::string PathBelowRoot(const engine::GameObject& object) const {
    std::string path;
    for (const engine::Transform* t = &object.transform(); t && &t->gameObject() != &root_; t = t->parent()) {
      path = "/" + t->gameObject().name() + path;
    }
    return "root" + path;
  }

  std::string Value(const engine::TypeDesc& type, void* value) const {
    using engine::FieldKind;
    switch (type.kind) {
      case FieldKind::Bool: return *static_cast<bool*>(value) ? "true" : "false";
      case FieldKind::Int: return std::to_string(*static_cast<int*>(value));
      case FieldKind::Float: return Numbers(static_cast<float*>(value), 1);
      case FieldKind::String: return "\"" + *static_cast<std::string*>(value) + "\"";
      case FieldKind::Vec2: return Numbers(static_cast<float*>(value), 2);
      case FieldKind::Vec3: return Numbers(static_cast<float*>(value), 3);
      case FieldKind::Vec4:
      case FieldKind::Quat:
      case FieldKind::Rgba: return Numbers(static_cast<float*>(value), 4);
      case FieldKind::Enum: return std::to_string(type.enumDesc->get(value));
      case FieldKind::Mask: return std::to_string(static_cast<engine::LayerMask*>(value)->value);
      case FieldKind::ObjectRef: {
        const engine::Object* target = static_cast<engine::RefBase*>(value)->object();
        if (!target) return "none";
        std::string where;
        if (Inside(target, where)) return where;
        char address[32];
        std::snprintf(address, sizeof address, "outside %p", static_cast<const void*>(target));
        return address;
      }
      case FieldKind::AssetRef: {
        const auto& asset = static_cast<engine::AssetRefBase*>(value)->asset();
        return asset ? "asset " + asset->assetName() : "no asset";
      }
      case FieldKind::List: {
        const engine::ListDesc& list = *type.list;
        std::string text = "[";
        for (size_t i = 0; i < list.size(value); ++i) text += (i ? ", " : "") + Value(*list.element, list.at(value, i));
        return text + "]";
      }
      case FieldKind::Record: {
        std::string text = "{";
        for (const engine::FieldEntry& field : engine::ListRecordFields(type, value)) {
          text += std::string(field.name) + ": " + Value(*field.type, field.value) + "; ";
        }
        return text + "}";
      }
    }
    return "?";
  }

  engine::GameObject& root_;
  std::vector<std::string> lines_;
};

}  // namespace testing_support
