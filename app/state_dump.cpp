/*
 * Writes the state of a world as one JSON document, using the engine's field descriptions to read
 * the components. DumpState hands each root object to Object, which recurses through the children
 * and passes every component field to Value; Value in turn calls itself for lists and records.
 * References are written as paths and not followed, so two objects that point at each other cause
 * no endless walk. The ordered JSON type keeps keys in the order they were added.
 */
#include "app/state_dump.h"

#include <cmath>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/files/atomic_file.h"
#include "engine/reflect/field_list.h"
#include "rig/controls.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// JSON has no infinity or NaN, so such a value becomes null.
Json Number(float value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// Reads N floats in a row from the address given. The vector cases below pass the address of x, so
// they depend on the members lying side by side in that order.
template <size_t N>
Json Numbers(const float* values) {
  Json array = Json::array();
  for (size_t i = 0; i < N; ++i) array.push_back(Number(values[i]));
  return array;
}

Json Reference(engine::Object* target) {
  if (!target) return nullptr;
  auto* object = dynamic_cast<engine::GameObject*>(target);
  // A component is written as the path of the object that holds it; a target that is neither an
  // object nor a component becomes null.
  if (auto* component = dynamic_cast<engine::Component*>(target)) object = &component->gameObject();
  if (!object) return nullptr;
  // As content writes a reference: the field's type says which component of the object it is.
  const std::string path = object->HierarchyPath();
  if (object->isTemplate()) return Json{{"template", path}};
  return path;
}

// The casts are unchecked: `type` must describe exactly what `value` points to, or the memory is
// read as the wrong type.
Json Value(const engine::TypeDesc& type, void* value) {
  using engine::FieldKind;
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(value);
    case FieldKind::Int: return *static_cast<int*>(value);
    case FieldKind::Float: return Number(*static_cast<float*>(value));
    case FieldKind::String: return *static_cast<std::string*>(value);
    case FieldKind::Vec2: return Numbers<2>(&static_cast<engine::Vector2*>(value)->x);
    case FieldKind::Vec3: return Numbers<3>(&static_cast<engine::Vector3*>(value)->x);
    case FieldKind::Vec4: return Numbers<4>(&static_cast<engine::Vector4*>(value)->x);
    case FieldKind::Quat: {
      // Rotations appear as three Euler angles, not as the four stored numbers.
      const engine::Vector3 euler = engine::math::EulerAngles(*static_cast<engine::Quaternion*>(value));
      return Numbers<3>(&euler.x);
    }
    case FieldKind::Rgba: {
      const auto& c = *static_cast<engine::Color*>(value);
      // Copied out by name, so the order is red, green, blue, alpha however Color lays out its
      // members.
      const float channels[4] = {c.r, c.g, c.b, c.a};
      return Numbers<4>(channels);
    }
    case FieldKind::Enum: {
      const int number = type.enumDesc->get(value);
      const char* name = type.enumDesc->NameOf(number);
      // A number without a name in the enum is written as it is, so an unexpected value still
      // shows in the dump.
      return name ? Json(name) : Json(number);
    }
    case FieldKind::Mask: return static_cast<engine::LayerMask*>(value)->value;
    case FieldKind::ObjectRef: return Reference(static_cast<engine::RefBase*>(value)->object());
    case FieldKind::AssetRef: {
      const auto& asset = static_cast<engine::AssetRefBase*>(value)->asset();
      return asset ? Json(asset->assetName()) : Json(nullptr);
    }
    case FieldKind::List: {
      Json array = Json::array();
      const engine::ListDesc& list = *type.list;
      const size_t count = list.size(value);
      for (size_t i = 0; i < count; ++i) array.push_back(Value(*list.element, list.at(value, i)));
      return array;
    }
    case FieldKind::Record: {
      Json record = Json::object();
      for (const engine::FieldEntry& f : engine::ListRecordFields(type, value)) record[f.name] = Value(*f.type, f.value);
      return record;
    }
  }
  return nullptr;
}

Json Object(engine::GameObject& object) {
  Json components = Json::array();
  for (const auto& c : object.components()) {
    Json component = Json::object();
    component["type"] = c->TypeName();
    // Fields share one JSON object with "type", so a field of that name would overwrite the
    // component's type.
    for (const engine::FieldEntry& f : engine::ListFields(*c)) component[f.name] = Value(*f.type, f.value);
    components.push_back(std::move(component));
  }
  Json children = Json::array();
  for (engine::Transform* child : object.transform().children()) children.push_back(Object(child->gameObject()));
  return Json{{"name", object.name()}, {"active", object.activeSelf()}, {"components", std::move(components)},
              {"children", std::move(children)}};
}

}  // namespace

nlohmann::ordered_json FieldValueJson(const engine::TypeDesc& type, void* value) { return Value(type, value); }

nlohmann::ordered_json DumpState(const engine::World& world) {
  Json objects = Json::array();
  // Objects of both scenes go into one list, the kept-alive ones first; only the active scene is
  // named in the dump.
  for (const engine::Scene* scene : {&world.keptAliveScene(), &world.activeScene()}) {
    for (engine::GameObject* root : scene->roots) objects.push_back(Object(*root));
  }
  Json dump{{"scene", world.activeScene().name}, {"objects", std::move(objects)}};
  // What the input sources last wrote, when anything made the rig.
  if (const rig::Controls* controls = rig::Controls::Find(world)) {
    const rig::Controls::Snapshot rig = controls->snapshot();
    Json axes = Json::object(), buttons = Json::object(), switches = Json::object();
    for (const auto& [name, value] : rig.axes) axes[name] = Number(value);
    for (const auto& [name, held] : rig.buttons) buttons[name] = held;
    for (const auto& [name, on] : rig.switches) switches[name] = on;
    dump["rig"] = Json{{"axes", std::move(axes)}, {"buttons", std::move(buttons)}, {"switches", std::move(switches)}};
  }
  return dump;
}

bool WriteStateDump(const engine::World& world, const std::filesystem::path& file, std::string& error) {
  // The replace handler puts a substitute character where a string is not valid UTF-8; the default
  // would throw and lose the whole dump. Indenting by one space puts each value on its own line.
  const std::string text = DumpState(world).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string problem;
  if (engine::WriteFileAtomically(file, text, problem)) return true;
  error = "the state dump: " + problem;
  return false;
}

}  // namespace app
