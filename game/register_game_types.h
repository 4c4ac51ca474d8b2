#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Every behaviour and data asset type of the game that content may name, with those of the
// framework, the rig and the services it stands on.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
