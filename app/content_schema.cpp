/*
 * Derives JSON Schemas for the content files from the registered component and asset types, so the
 * schemas follow the fields the code declares. ContentSchemas makes one short-lived instance of
 * each type, has SchemaBuilder walk its fields, and joins the results with object, placement and
 * project shapes written by hand here. Record definitions pile up in the shared builder during
 * those walks, so they are read only afterwards. A type not yet registered when this runs is
 * absent from the schemas.
 */
#include "app/content_schema.h"

#include <fstream>
#include <set>

#include "engine/core/type_registry.h"
#include "engine/reflect/field_list.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kDialect = "https://json-schema.org/draft/2020-12/schema";

// Describes fields through live values, because listing a record's fields takes an instance. Each
// record type is described once in defs_ and referred to by name elsewhere, which also lets a
// record contain its own type.
class SchemaBuilder {
public:
  // The schema of one value of `type`, with `range` on each of its numbers.
  Json Value(const engine::TypeDesc& type, void* value, const std::optional<engine::FieldRange>& range) {
    using engine::FieldKind;
    // Both bounds are inclusive and hold for each number by itself: a Vec3 with the range 0 to 1
    // gets them on its items, not on its length.
    auto number = [&](const char* kind) {
      Json n{{"type", kind}};
      if (range) {
        n["minimum"] = range->min;
        n["maximum"] = range->max;
      }
      return n;
    };
    auto numbers = [&](int min, int max) {
      return Json{{"type", "array"}, {"items", number("number")}, {"minItems", min}, {"maxItems", max}};
    };
    switch (type.kind) {
      case FieldKind::Bool: return {{"type", "boolean"}};
      case FieldKind::Int: return number("integer");
      case FieldKind::Float: return number("number");
      case FieldKind::String: return {{"type", "string"}};
      case FieldKind::Vec2: return numbers(2, 2);
      case FieldKind::Vec3: return numbers(3, 3);
      case FieldKind::Vec4: return numbers(4, 4);
      // A rotation is written as three numbers in content, not four.
      case FieldKind::Quat: return numbers(3, 3);
      case FieldKind::Rgba:
        // Either three or four numbers, or a string such as #ff8000 or #ff8000cc; the short form
        // #fff does not match. The range limits the numbers only.
        return {{"oneOf", {numbers(3, 4), {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
      case FieldKind::Enum: {
        Json names = Json::array();
        for (const engine::EnumValue& e : type.enumDesc->values) names.push_back(e.name);
        // Numbers are accepted beside names: Low = 0 and High = 1 give Low, High, 0, 1.
        for (const engine::EnumValue& e : type.enumDesc->values) names.push_back(e.value);
        return {{"enum", names}};
      }
      case FieldKind::Mask:
        return {{"oneOf", {{{"type", "integer"}}, {{"type", "array"}, {"items", {{"type", "string"}}}}}}};
      case FieldKind::ObjectRef:
        return {{"oneOf",
                 {{{"type", "null"}},
                  {{"type", "string"}},
                  {{"type", "object"},
                   {"properties", {{"template", {{"type", "string"}}}}},
                   {"required", Json::array({"template"})},
                   {"additionalProperties", false}}}}};
      case FieldKind::AssetRef: return {{"type", Json::array({"null", "string"})}};
      case FieldKind::List: {
        const engine::ListDesc& list = *type.list;
        // An element as the list makes one, for the schema of a record's own fields.
        void* element = nullptr;
        // An empty list is grown to one element for a sample to describe. If it cannot grow, the
        // items schema stays empty and accepts anything.
        const size_t size = list.size(value);
        bool grew = false;
        if (size > 0) {
          element = list.at(value, 0);
        } else if (list.resize(value, 1)) {
          grew = true;
          element = list.at(value, 0);
        }
        Json items = element ? Value(*list.element, element, range) : Json::object();
        // Shrinks only what was grown above, and only after Value has finished with the element.
        if (grew) list.resize(value, 0);
        Json array{{"type", "array"}, {"items", std::move(items)}};
        if (list.fixedSize >= 0) array["minItems"] = array["maxItems"] = list.fixedSize;
        return array;
      }
      case FieldKind::Record: {
        const std::string name = type.record->typeName;
        // The first value met defines the record for every later use, so the outer field's range
        // is not passed in. While its fields are listed the name is not yet in defs_; building_ is
        // what stops a record holding a list of itself from recursing forever.
        if (!defs_.contains(name) && !building_.count(name)) {
          building_.insert(name);
          defs_[name] = Fields(engine::ListRecordFields(type, value), {});
          building_.erase(name);
        }
        return {{"$ref", "#/$defs/" + name}};
      }
    }
    return Json::object();
  }

  // An object of the declared fields (run-time state left out); `extra` adds properties of its own.
  Json Fields(const std::vector<engine::FieldEntry>& fields, Json extra) {
    // An empty brace argument arrives as null, not as an object. Extra properties go in first, and
    // ordered_json keeps that order, so "type" leads.
    Json properties = extra.is_object() ? std::move(extra) : Json::object();
    for (const engine::FieldEntry& f : fields) {
      if (f.flags & engine::kFieldState) continue;
      properties[f.name] = Value(*f.type, f.value, f.range);
    }
    return {{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
  }

  // {"type": "<name>", fields...}: one choice of a component or asset list.
  Json Typed(const std::string& name, const std::vector<engine::FieldEntry>& fields) {
    // The const makes a typed entry match just one choice of the oneOf list. It has to be required
    // as well, since const is checked only on a property that is present.
    Json typed = Fields(fields, Json{{"type", {{"const", name}}}});
    typed["required"] = Json::array({"type"});
    return typed;
  }

  Json& defs() { return defs_; }

private:
  Json defs_ = Json::object();
  std::set<std::string> building_;
};

Json Vector3() {
  return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
}

// The keys every object and placement may set on its root.
Json ObjectKeys() {
  // A name may not hold a slash. A layer is a name or a number from 0 to 31, the same span the
  // project's layer keys allow.
  return {{"name", {{"type", "string"}, {"pattern", "^[^/]*$"}}},
          {"tag", {{"type", "string"}}},
          {"layer", {{"oneOf", {{{"type", "string"}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}}},
          {"active", {{"type", "boolean"}}},
          {"position", Vector3()},
          {"rotation", Vector3()},
          {"scale", Vector3()},
          {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/node"}}}}}};
}

// The body's keys become the root's own. Definitions are copied into each schema because
// "#/$defs/" looks only inside the same document.
Json Schema(const char* title, Json body, const Json& defs) {
  Json schema{{"$schema", kDialect}, {"title", title}};
  for (auto& [key, value] : body.items()) schema[key] = value;
  schema["$defs"] = defs;
  return schema;
}

}  // namespace

std::map<std::string, nlohmann::ordered_json> ContentSchemas() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  SchemaBuilder builder;

  Json components = Json::array();
  for (const std::string& name : registry.ComponentNames()) {
    auto component = registry.CreateComponent(name);
    components.push_back(builder.Typed(name, engine::ListFields(*component)));
  }
  Json assets = Json::array();
  for (const std::string& name : registry.AssetNames()) {
    auto asset = registry.CreateAsset(name);
    assets.push_back(builder.Typed(name, engine::ListFields(*asset)));
  }

  // A copy, taken once both loops have filled the builder. The four names added below share it
  // with the records, so no record type may be called component, object, placement or node.
  Json defs = builder.defs();
  defs["component"] = {{"oneOf", components}};
  defs["object"] = {{"type", "object"}, {"properties", ObjectKeys()}, {"additionalProperties", false}};
  Json placementKeys = ObjectKeys();
  placementKeys["template"] = {{"type", "string"}};
  // An override changes an object's own keys, adds components, and sets fields of components keyed
  // by their type ("SlidingDoor", "SlidingDoor#1"), which the schema leaves open.
  Json overrideKeys = ObjectKeys();
  // Without its own entry, "children" falls under the open rule below, which wants an object, so a
  // list of children is rejected.
  overrideKeys.erase("children");
  placementKeys["overrides"] = {
      {"type", "object"},
      {"additionalProperties", {{"type", "object"}, {"properties", overrideKeys}, {"additionalProperties", {{"type", "object"}}}}}};
  defs["placement"] = {{"type", "object"},
                       {"properties", placementKeys},
                       {"required", Json::array({"template"})},
                       {"additionalProperties", false}};
  // Exactly one side can match: an object rejects the "template" key and a placement requires it.
  defs["node"] = {{"oneOf", {{{"$ref", "#/$defs/object"}}, {{"$ref", "#/$defs/placement"}}}}};

  std::map<std::string, Json> schemas;
  schemas["scene.schema.json"] =
      Schema("An Undercroft scene",
             {{"type", "object"},
              {"properties", {{"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/node"}}}}}}},
              {"additionalProperties", false}},
             defs);
  schemas["template.schema.json"] = Schema("An Undercroft template", {{"$ref", "#/$defs/node"}}, defs);
  // Asset fields refer to records only, so the builder's own definitions are enough.
  schemas["asset.schema.json"] = Schema("An Undercroft asset", {{"oneOf", assets}}, builder.defs());
  // The lambda is called at once with 1: 0 is rejected, 0.02 and 1 pass.
  const Json seconds = [](double max) {
    return Json{{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", max}};
  }(1);
  // Layer keys are the numbers 0 to 31 as text: "7" and "31" match, "07" and "32" do not. Nothing
  // here uses a reference, so the definitions are empty.
  schemas["project.schema.json"] = Schema(
      "Undercroft project settings",
      {{"type", "object"},
       {"properties",
        {{"layers",
          {{"type", "object"},
           {"propertyNames", {{"pattern", "^([0-9]|[12][0-9]|3[01])$"}}},
           {"additionalProperties", {{"type", "string"}}}}},
         {"tags", {{"type", "array"}, {"items", {{"type", "string"}}}}},
         {"firstScene", {{"type", "string"}}},
         {"scenes", {{"type", "object"}, {"additionalProperties", {{"type", "string"}}}}},
         {"fixedTimestep", seconds},
         {"maximumDeltaTime", {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 10}}}}},
       {"additionalProperties", false}},
      Json::object());
  return schemas;
}

bool WriteContentSchemas(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const auto& [name, schema] : ContentSchemas()) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << schema.dump(2) << "\n";
    // Flushed before the test so that a failed write shows now; a file that could not be opened is
    // caught here too. Schemas written earlier in the loop stay.
    out.flush();
    if (!out) {
      error = "cannot write " + (folder / name).string();
      return false;
    }
  }
  return true;
}

}  // namespace app
