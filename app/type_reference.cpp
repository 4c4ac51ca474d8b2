/*
 * Builds a catalogue of the types content can name by creating an instance of each registered
 * component and asset and reading its declared fields, then writes that catalogue as plain text or
 * Markdown. Collect fills one registry per layer, and Collector turns field entries into FieldInfo
 * while gathering the record types it meets into the same TypeReference. The printers and table
 * writers only read the result, and ReplaceTypeTables puts fresh tables between the markers of an
 * existing text.
 */
#include "app/type_reference.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>

#include "app/state_dump.h"
#include "engine/content/field_loader.h"
#include "engine/core/asset.h"
#include "engine/core/type_registry.h"
#include "engine/reflect/field_list.h"
#include "engine/register_engine_types.h"
#include "framework/register_framework_types.h"
#include "game/register_game_types.h"
#include "rig/register_rig_types.h"
#include "services/register_service_types.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Numbers as a person writes them: 1, 0.5, 1.777778.
std::string Format(const Json& value) {
  if (value.is_array()) {
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Format(value[i]);
    return text + "]";
  }
  // A 32-bit 0.1 held as a double would print as 0.10000000149011612; seven significant digits
  // give 0.1 again, and %g drops trailing zeros, so 1.0 prints as 1. The longest result, such as
  // -1.234567e-308, is 14 characters and fits the buffer.
  if (value.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value.get<double>());
    return text;
  }
  return value.dump();
}

// Keeps a reference to the catalogue it fills, so it must not outlive it. One collector serves all
// layers, which is how a record met in one layer is not collected again in the next.
class Collector {
public:
  explicit Collector(TypeReference& out) : out_(out) {}

  // Calls itself through Field and AddRecord for nested records. The entries point into a live
  // object, which has to stay alive until this returns.
  std::vector<FieldInfo> Fields(const std::vector<engine::FieldEntry>& entries) {
    std::vector<FieldInfo> fields;
    for (const engine::FieldEntry& f : entries) {
      if (f.flags & engine::kFieldState) continue;  // run-time state is not written in content
      fields.push_back(Field(f));
    }
    return fields;
  }

private:
  // The default is whatever value the object holds now, so the entry must belong to a freshly
  // created object.
  FieldInfo Field(const engine::FieldEntry& f) {
    FieldInfo info;
    info.name = f.name;
    info.type = f.type->name;
    if (f.range) info.range = engine::DescribeRange(*f.range);
    const engine::TypeDesc* inner = f.type;
    // From here `inner` is the element type of a list, or the field's own type, so the enumeration
    // step below serves both; info.type keeps the name of the list.
    if (inner->kind == engine::FieldKind::List) {
      inner = inner->list->element;
      // An element as the list would make it, for the records its fields use.
      const size_t size = f.type->list->size(f.value);
      if (inner->kind == engine::FieldKind::Record) {
        // An empty list has no element whose fields could be read, so one is added for the moment
        // and taken away again. It must be gone before the default is read below, or the list
        // would no longer show as "empty".
        if (size == 0 && f.type->list->resize(f.value, 1)) {
          AddRecord(*inner, f.type->list->at(f.value, 0));
          f.type->list->resize(f.value, 0);
        } else if (size > 0) {
          AddRecord(*inner, f.type->list->at(f.value, 0));
        }
      }
    } else if (inner->kind == engine::FieldKind::Record) {
      AddRecord(*inner, f.value);
    }
    if (inner->kind == engine::FieldKind::Enum) {
      for (const engine::EnumValue& e : inner->enumDesc->values) {
        // TypeCell cuts this text at its first space to get the bare name back, so the two have to
        // change together.
        info.enumValues.push_back(e.name + " (" + std::to_string(e.value) + ")");
      }
    }
    const Json value = FieldValueJson(*f.type, f.value);
    // Only an array without elements becomes the word; [0, 0, 0] goes through Format. Table
    // compares against this exact word to leave out the backticks.
    info.defaultValue = value.is_array() && value.empty() ? "empty" : Format(value);
    return info;
  }

  // Stores a record type once, under its type name. The first value met supplies the defaults
  // shown, even when a later field holds the same record with other values.
  void AddRecord(const engine::TypeDesc& record, void* value) {
    const std::string name = record.record->typeName;
    // The catalogue gets the name only after the fields are read, so visiting_ is what stops a
    // record holding a list of itself from recursing without end.
    if (out_.records.count(name) || visiting_.count(name)) return;
    visiting_.insert(name);
    TypeInfo info;
    info.name = name;
    info.kind = TypeInfo::Kind::Record;
    info.fields = Fields(engine::ListRecordFields(record, value));
    out_.records[name] = std::move(info);
    visiting_.erase(name);
  }

  TypeReference& out_;
  std::set<std::string> visiting_;
};

}  // namespace

// Needs no registry filled beforehand: every type is created here, and its defaults are read from
// the new object.
TypeReference TypeReference::Collect() {
  // Each layer registers into a registry of its own, so the reference knows where a type comes from.
  struct Layer {
    const char* name;
    void (*registerTypes)(engine::TypeRegistry&);
  };
  // Lower layers first: a layer above registers what it stands on too, and a type belongs to the
  // first layer that names it.
  const Layer layers[] = {{"engine", &engine::RegisterEngineTypes},
                          {"framework", &fw::RegisterFrameworkTypes},
                          {"rig", &rig::RegisterRigTypes},
                          {"services", &services::RegisterServiceTypes},
                          {"game", &game::RegisterGameTypes}};
  TypeReference out;
  Collector collector(out);
  std::set<std::string> seenComponents, seenAssets;
  for (const Layer& layer : layers) {
    engine::TypeRegistry registry;
    layer.registerTypes(registry);
    for (const std::string& name : registry.ComponentNames()) {
      // insert reports false for a name a lower layer already gave, so the type keeps that layer's
      // name and is listed once.
      if (!seenComponents.insert(name).second) continue;
      auto component = registry.CreateComponent(name);
      // The field entries point into the component, which therefore has to live until Fields has
      // copied names and values out as text.
      TypeInfo info{name, TypeInfo::Kind::Component, layer.name, "", collector.Fields(engine::ListFields(*component))};
      out.components.push_back(std::move(info));
    }
    for (const std::string& name : registry.AssetNames()) {
      if (!seenAssets.insert(name).second) continue;
      auto asset = registry.CreateAsset(name);
      TypeInfo info{name, TypeInfo::Kind::Asset, layer.name, "", collector.Fields(engine::ListFields(*asset))};
      info.folder = registry.AssetFolder(name);
      out.assets.push_back(std::move(info));
    }
  }
  return out;
}

// Looks through components, then assets, then records, so the first group wins if a name occurs in
// two; null when none has it. The pointer leads into this object and is valid only while its lists
// stay unchanged.
const TypeInfo* TypeReference::Find(const std::string& name) const {
  for (const auto* list : {&components, &assets}) {
    for (const TypeInfo& t : *list) {
      if (t.name == name) return &t;
    }
  }
  auto it = records.find(name);
  return it == records.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeReference::AllNames() const {
  std::vector<std::string> names;
  for (const TypeInfo& t : components) names.push_back(t.name);
  for (const TypeInfo& t : assets) names.push_back(t.name);
  for (const auto& [name, t] : records) names.push_back(name);
  return names;
}

// --- the plain list and one type ---------------------------------------------------------------

namespace {

// `withEnumValues` turns on the defaults as well as the enumeration values: the long list of all
// types leaves both out, and PrintType shows them.
void PrintFieldLines(const TypeInfo& type, std::ostream& out, bool withEnumValues) {
  for (const FieldInfo& f : type.fields) {
    out << "  " << f.name << ": " << f.type;
    if (!f.range.empty()) out << ", " << f.range;
    if (withEnumValues) {
      out << ", default " << f.defaultValue;
      if (!f.enumValues.empty()) {
        out << ", one of";
        for (const std::string& v : f.enumValues) out << " " << v;
      }
    }
    out << "\n";
  }
}

// Without a default case, a compiler can warn when a new kind is not handled; the last return
// covers a value outside the enumeration.
const char* KindName(TypeInfo::Kind kind) {
  switch (kind) {
    case TypeInfo::Kind::Component: return "component";
    case TypeInfo::Kind::Asset: return "asset";
    case TypeInfo::Kind::Record: return "record";
  }
  return "";
}

}  // namespace

// Components and assets keep the order in which Collect found them, while records come sorted by
// name because they sit in a map.
void PrintTypeList(const TypeReference& types, std::ostream& out) {
  out << "components:\n";
  for (const TypeInfo& t : types.components) {
    out << t.name << "\n";
    PrintFieldLines(t, out, false);
  }
  out << "assets:\n";
  for (const TypeInfo& t : types.assets) {
    out << t.name << "\n";
    PrintFieldLines(t, out, false);
  }
  out << "records:\n";
  for (const auto& [name, t] : types.records) {
    out << name << "\n";
    PrintFieldLines(t, out, false);
  }
}

// A record has neither layer nor folder, so its heading is just the name and "(record)"; a
// component reads like "Transform (component of the engine)".
void PrintType(const TypeInfo& type, std::ostream& out) {
  out << type.name << " (" << KindName(type.kind);
  if (!type.layer.empty()) out << " of the " << type.layer;
  if (!type.folder.empty()) out << ", in " << type.folder << "/";
  out << ")\n";
  if (type.fields.empty()) out << "  no fields\n";
  PrintFieldLines(type, out, true);
}

// --- Markdown ----------------------------------------------------------------------------------

namespace {

// An unescaped bar would end the Markdown cell and shift the columns after it.
std::string Cell(const std::string& text) {
  std::string cell;
  for (char c : text) {
    if (c == '|') cell += "\\|";
    else cell += c;
  }
  return cell;
}

// Adds the bare names to an enumeration's type: "Directional (0)" and "Point (1)" give "LightType
// (Directional, Point)".
std::string TypeCell(const FieldInfo& f) {
  std::string text = f.type;
  if (!f.enumValues.empty()) {
    text += " (";
    for (size_t i = 0; i < f.enumValues.size(); ++i) {
      text += (i ? ", " : "") + f.enumValues[i].substr(0, f.enumValues[i].find(' '));
    }
    text += ")";
  }
  return Cell(text);
}

void Table(std::ostringstream& md, const char* firstColumn, const std::vector<const TypeInfo*>& types) {
  md << "| " << firstColumn << " | field | type | default | range |\n| --- | --- | --- | --- | --- |\n";
  for (const TypeInfo* declared : types) {
    // Every component has `enabled`; the tables leave it out, as the text above them says.
    TypeInfo shown = *declared;
    // The field is removed from a copy, so the catalogue stays whole for other readers. A
    // component with no other field then gets the row with a dash.
    if (shown.kind == TypeInfo::Kind::Component) {
      std::erase_if(shown.fields, [](const FieldInfo& f) { return f.name == "enabled"; });
    }
    const TypeInfo* t = &shown;
    if (t->fields.empty()) {
      md << "| `" << t->name << "` | — | | | |\n";
      continue;
    }
    for (size_t i = 0; i < t->fields.size(); ++i) {
      const FieldInfo& f = t->fields[i];
      // The type's name stands only in the first row of its fields. A range loses its leading
      // "from ", so "from 0 to 50" shows as "0 to 50"; any range text that is not empty must be at
      // least those five characters long, or substr throws.
      md << "| " << (i == 0 ? "`" + t->name + "`" : std::string()) << " | `" << f.name << "` | " << TypeCell(f)
         << " | " << (f.defaultValue == "empty" ? "empty" : "`" + Cell(f.defaultValue) + "`") << " | "
         << (f.range.empty() ? "" : Cell(f.range.substr(5))) << " |\n";
    }
  }
}

}  // namespace

std::string TypeTablesMarkdown(const TypeReference& types) {
  std::ostringstream md;
  md << kTablesBegin << "\n";
  // The first strings must match the layer names in Collect: a component whose layer is not listed
  // here would appear in no table.
  const std::pair<const char*, const char*> layers[] = {
      {"engine", "Engine components"},
      {"framework", "First-person framework components"},
      {"rig", "Touch-control rig components"},
      {"services", "Service components"},
      {"game", "Game components"}};
  for (const auto& [layer, title] : layers) {
    std::vector<const TypeInfo*> list;
    for (const TypeInfo& t : types.components) {
      if (t.layer == layer) list.push_back(&t);
    }
    md << "\n### " << title << "\n\n";
    if (list.empty()) {
      md << "None are registered yet.\n";
    } else {
      Table(md, "type", list);
    }
  }
  std::vector<const TypeInfo*> assets;
  for (const TypeInfo& t : types.assets) assets.push_back(&t);
  md << "\n### Assets\n\n| type | folder |\n| --- | --- |\n";
  for (const TypeInfo* t : assets) {
    md << "| `" << t->name << "` | " << (t->folder.empty() ? "" : "`" + t->folder + "/`") << " |\n";
  }
  md << "\n";
  Table(md, "type", assets);
  std::vector<const TypeInfo*> records;
  for (const auto& [name, t] : types.records) records.push_back(&t);
  md << "\n### Records used by the fields above\n\n";
  Table(md, "record", records);
  // The text carries both markers itself, so the next update can find the part to replace.
  md << "\n" << kTablesEnd << "\n";
  return md.str();
}

// Keeps everything before the begin marker and after the end marker, and puts `tables` in place of
// the rest, markers included. Markers in the wrong order count as missing.
std::optional<std::string> ReplaceTypeTables(const std::string& readme, const std::string& tables) {
  const size_t begin = readme.find(kTablesBegin);
  const size_t end = readme.find(kTablesEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return std::nullopt;
  size_t after = end + std::string(kTablesEnd).size();
  // `tables` already ends with a newline, so the one behind the old end marker is dropped;
  // otherwise each update would add a blank line.
  if (after < readme.size() && readme[after] == '\n') ++after;
  return readme.substr(0, begin) + tables + readme.substr(after);
}

}  // namespace app
