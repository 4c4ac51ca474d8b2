/*
 * Boils the state of a world down to one 64-bit number, so that two runs can be compared cheaply.
 * Hasher first walks the world and numbers its objects and components, then walks them again in
 * the same order and feeds names, flags and reflected field values into a Digest. The numbering
 * has to be complete before hashing starts, because a field may refer to an object that comes
 * later in the order.
 */
#include "engine/core/state_hash.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/reflect/field_list.h"

namespace engine {

namespace {

// FNV-1a, 64 bits: simple, stable across machines and builds.
class Digest {
public:
  void Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value_ ^= bytes[i];
      value_ *= 1099511628211ull;
    }
  }
  // The length goes in first, so that "ab" then "c" differs from "a" then "bc".
  void Text(const std::string& text) {
    uint64_t size = text.size();
    Bytes(&size, sizeof size);
    Bytes(text.data(), text.size());
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  // Hashes the bits, not the value: 0.0 and -0.0 compare equal but give different digests.
  void Float(float v) { Bytes(&v, sizeof v); }
  uint64_t value() const { return value_; }

private:
  uint64_t value_ = 14695981039346656037ull;
};

class Hasher {
public:
  explicit Hasher(const World& world) {
    // Objects and components are named by their place in the lookup order, which is the same in
    // every replay, rather than by address or id.
    int64_t next = 0;
    // Objects and components share one counter: an object with two components takes 0, 1 and 2,
    // and the next object takes 3. A reference to an object thus differs from one to its
    // component.
    world.VisitObjects([&](GameObject& o) {
      order_.push_back(&o);
      index_[&o] = next++;
      for (const auto& c : o.components()) index_[c.get()] = next++;
      return true;
    });
  }

  uint64_t Run() {
    for (GameObject* o : order_) HashObject(*o);
    return digest_.value();
  }

private:
  void HashObject(GameObject& o) {
    digest_.Text(o.name());
    digest_.Text(o.tag());
    digest_.Int(o.layer());
    digest_.Int(o.activeSelf());
    // Numbers start at 0, so -1 for a root cannot be mistaken for a parent.
    digest_.Int(o.transform().parent() ? index_[&o.transform().parent()->gameObject()] : -1);
    for (const auto& c : o.components()) {
      digest_.Text(c->TypeName());
      for (const FieldEntry& f : ListFields(*c)) {
        // Skipped before its name is fed in, so such a field leaves no trace in the digest.
        if (f.flags & kFieldScreenShape) continue;
        digest_.Text(f.name);
        HashValue(*f.type, f.value);
      }
    }
  }

  // `value` must point at storage of the kind `type` describes, as the casts rely on it. Lists and
  // records recurse down to plain values.
  void HashValue(const TypeDesc& type, void* value) {
    switch (type.kind) {
      case FieldKind::Bool: digest_.Int(*static_cast<bool*>(value)); break;
      case FieldKind::Int: digest_.Int(*static_cast<int*>(value)); break;
      case FieldKind::Float: digest_.Float(*static_cast<float*>(value)); break;
      case FieldKind::String: digest_.Text(*static_cast<std::string*>(value)); break;
      case FieldKind::Vec2: digest_.Bytes(value, sizeof(Vector2)); break;
      case FieldKind::Vec3: digest_.Bytes(value, sizeof(Vector3)); break;
      case FieldKind::Vec4: digest_.Bytes(value, sizeof(Vector4)); break;
      case FieldKind::Quat: digest_.Bytes(value, sizeof(Quaternion)); break;
      case FieldKind::Rgba: digest_.Bytes(value, sizeof(Color)); break;
      case FieldKind::Enum: digest_.Int(type.enumDesc->get(value)); break;
      case FieldKind::Mask: digest_.Int(static_cast<LayerMask*>(value)->value); break;
      case FieldKind::ObjectRef: HashReference(static_cast<RefBase*>(value)->object()); break;
      case FieldKind::AssetRef: {
        const auto& asset = static_cast<AssetRefBase*>(value)->asset();
        digest_.Text(asset ? asset->assetName() : std::string("<none>"));
        break;
      }
      case FieldKind::List: {
        const ListDesc& list = *type.list;
        size_t count = list.size(value);
        // The count keeps nested lists apart: {1},{2,3} and {1,2},{3} hold the same numbers in the
        // same order.
        digest_.Int(static_cast<int64_t>(count));
        for (size_t i = 0; i < count; ++i) HashValue(*list.element, list.at(value, i));
        break;
      }
      case FieldKind::Record:
        for (const FieldEntry& f : ListRecordFields(type, value)) {
          digest_.Text(f.name);
          HashValue(*f.type, f.value);
        }
        break;
    }
  }

  void HashReference(Object* target) {
    if (!target) {
      digest_.Int(-1);
      return;
    }
    if (auto it = index_.find(target); it != index_.end()) {
      digest_.Int(it->second);
      return;
    }
    // Outside the world: a template, named by its path and the component's type.
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      digest_.Text("template:" + object->HierarchyPath());
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      digest_.Text("template:" + component->gameObject().HierarchyPath() + "#" + component->TypeName());
    }
  }

  Digest digest_;
  std::vector<GameObject*> order_;
  // Only looked up, never iterated, so its address-dependent order cannot reach the digest.
  std::unordered_map<const Object*, int64_t> index_;
};

}  // namespace

uint64_t StateHash(const World& world) { return Hasher(world).Run(); }

std::string FormatHash(uint64_t hash) {
  // Sixteen hex digits and the terminator; 255 becomes "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace engine
