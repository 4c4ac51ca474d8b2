#pragma once

// Content sets a component's, asset's or record's declared fields from JSON, one FieldKind at a
// time (content/README.md lists how each kind is written). A value that does not fit is reported
// with what was expected and what was found, and the field keeps the value it had, so one pass
// reports every problem of a file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/json_file.h"
#include "engine/core/asset.h"
#include "engine/core/project_settings.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_list.h"

namespace engine {

// What a field needs from the file it is loaded from.
class FieldLoadContext {
public:
  virtual ~FieldLoadContext() = default;
  virtual const ProjectSettings& project() const = 0;
  virtual void Error(const std::string& where, std::string message) = 0;
  // A reference written as an object path. It is resolved once every object of the file exists,
  // so it may name an object declared further down.
  virtual void DeferPath(RefBase& slot, const RefDesc& ref, std::string path, const std::string& where) = 0;
  // A reference to a template's root object, its transform or a component on it.
  virtual void DeferTemplate(RefBase& slot, const RefDesc& ref, std::string name, const std::string& where) = 0;
  // The named asset of that kind, or null once the problem is reported.
  virtual std::shared_ptr<Asset> FindAsset(const AssetDesc& kind, const std::string& name, const std::string& where) = 0;
};

// `where` names the field in messages: "Rooms/Room3/Area.enemyGroupsForSpawn[1]". A number outside
// `range` (when given) is refused like any other misfit.
void LoadField(const TypeDesc& type, void* value, JsonView json, const std::string& where, FieldLoadContext& context,
               const FieldRange* range = nullptr);

// "from 0 to 10000", as range errors and the type listing write a range.
std::string DescribeRange(const FieldRange& range);

// Every member of `object` into the field of that name; `ignore` holds members the caller reads
// itself ("type"). Unknown members and run-time state are errors. `where` names the holder:
// "Rooms/Room3/Area".
void LoadFields(const std::vector<FieldEntry>& fields, JsonView object, const std::string& where,
                FieldLoadContext& context, const std::vector<std::string_view>& ignore = {});

// "Rooms/Room3/Area" and "minimumWaves" -> "Rooms/Room3/Area.minimumWaves"; "" and "amounts" ->
// "amounts".
std::string FieldPath(const std::string& where, std::string_view field);

}  // namespace engine
