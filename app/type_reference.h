#pragma once

// What content may write, straight from the types' own field declarations: every component, asset
// and record type with its fields, their types, defaults, ranges and enumeration values. The
// validator prints it as a plain list, as one type, or as the Markdown tables of content/README.md.

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct FieldInfo {
  std::string name;
  std::string type;          // "float", "list of ToneLayer", "LightType"
  std::string defaultValue;  // as content writes it: `1`, `[0, 0, 0]`, `"Point"`, `null`; "empty" for a list
  std::string range;         // "from 0 to 50", or ""
  std::vector<std::string> enumValues;  // "Directional (0)", ...
};

struct TypeInfo {
  enum class Kind { Component, Asset, Record };
  std::string name;
  Kind kind = Kind::Component;
  std::string layer;   // "engine", "rig", "services", "game"
  std::string folder;  // assets: where under content/ they live ("" when unknown)
  std::vector<FieldInfo> fields;
};

// Every registered type, grouped by layer in registration order of the layers, and every record
// type their fields use, by name.
struct TypeReference {
  std::vector<TypeInfo> components;
  std::vector<TypeInfo> assets;
  std::map<std::string, TypeInfo> records;

  static TypeReference Collect();
  const TypeInfo* Find(const std::string& name) const;
  std::vector<std::string> AllNames() const;
};

void PrintTypeList(const TypeReference& types, std::ostream& out);
void PrintType(const TypeInfo& type, std::ostream& out);
// The "generated" part of content/README.md, markers included.
std::string TypeTablesMarkdown(const TypeReference& types);

// The markers around the generated part of content/README.md.
inline constexpr const char* kTablesBegin =
    "<!-- The tables below are generated: undercroft-validate --update-readme content/README.md -->";
inline constexpr const char* kTablesEnd = "<!-- End of the generated tables -->";

// `readme` with its generated part replaced by `tables`; nullopt when the markers are missing.
std::optional<std::string> ReplaceTypeTables(const std::string& readme, const std::string& tables);

}  // namespace app
