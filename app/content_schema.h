#pragma once

// JSON Schemas of the content, one per kind of content file, so an editor completes field names
// and flags mistakes as a modder types: project.schema.json, scene.schema.json,
// template.schema.json and asset.schema.json. They come from the same field declarations as the
// loader: unknown fields are refused, declared ranges become minimum and maximum, enumerations
// list their names.

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// File name -> schema.
std::map<std::string, nlohmann::ordered_json> ContentSchemas();

// Writes every schema into `folder` (made if missing); false, with the reason, when it cannot.
bool WriteContentSchemas(const std::filesystem::path& folder, std::string& error);

}  // namespace app
