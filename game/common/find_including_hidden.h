#pragma once

#include <string_view>

#include "engine/core/world.h"

namespace game {

// The first object of that exact name in the world's lookup order, hidden ones included (the name
// lookup of the world sees shown objects only). Objects on their way out are skipped.
inline engine::GameObject* FindIncludingHidden(const engine::World& world, std::string_view name) {
  engine::GameObject* found = nullptr;
  world.VisitObjects([&](engine::GameObject& o) {
    if (o.name() != name || o.isMarkedForDestroy()) return true;
    found = &o;
    return false;
  });
  return found;
}

}  // namespace game
