#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Every behaviour and data asset type of the game that content may name.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
