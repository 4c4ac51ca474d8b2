#pragma once

// The scenes the game loads and the layers and tags it looks up by name are names in its code, not
// in content: a scene renamed in project.json would be found missing only when a run reaches it.
// Each one the code declares (engine::TypeRegistry::namesUsedByCode) must be defined by
// project.json:
//
//   content/project.json: scenes: the game loads the scene "Floor 2", which "scenes" does not
//   list (did you mean "Floor 22"?)

#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
class ContentLibrary;
}

namespace app {

std::vector<engine::ContentError> CheckNamesUsedByCode(const engine::ContentLibrary& content,
                                                       const engine::TypeRegistry::NamesUsedByCode& names);

}  // namespace app
