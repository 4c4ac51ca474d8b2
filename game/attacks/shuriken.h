#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Marks a throwing star's template; the star flies by its Fireball.
class Shuriken : public engine::Behaviour {
  UC_COMPONENT(Shuriken, engine::Behaviour)

public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
