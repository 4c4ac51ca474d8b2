#pragma once

// The state of a run as JSON, from the same field declarations as the state hash:
//
//   {"scene": "Floor",
//    "objects": [{"name": "GameManager", "active": true,
//                 "components": [{"type": "Transform", "localPosition": [0, 0, 0], ...}, ...],
//                 "children": [...]}, ...]}
//
// Objects kept alive across scene loads come first, then the loaded scene's, each in hierarchy
// order; keys follow the declarations, so two dumps of one state are the same text. Values are
// written as content writes them (rotations as Euler degrees, enumerations by name, references as
// object paths, assets by name); a number that is not finite is written as null. When the world has
// a touch-control rig, "rig" holds what its named controls read: {"axes": {"Horizontal": 1},
// "buttons": {"Attack": true}, "switches": {"Zoom": false}}.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/type_desc.h"

namespace engine {
class World;
}

namespace app {

nlohmann::ordered_json DumpState(const engine::World& world);

// One declared field's value as content writes it (also how the type reference shows defaults).
nlohmann::ordered_json FieldValueJson(const engine::TypeDesc& type, void* value);

// Writes the dump to `file`; false, with the reason in `error`, when it cannot.
bool WriteStateDump(const engine::World& world, const std::filesystem::path& file, std::string& error);

}  // namespace app
