#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

// The first component of type T strictly below `parent` (its own components are not looked at),
// depth first in hierarchy order, hidden objects included: "the first text below the panel".
template <class T>
T* FirstBelow(const engine::GameObject& parent) {
  for (engine::Transform* child : parent.transform().children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(true)) return found;
  }
  return nullptr;
}

}  // namespace game
