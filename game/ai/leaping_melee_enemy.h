#pragma once

#include "engine/core/behaviour.h"

namespace game {

// A plain marker on an enemy: no mind, and nothing on its first frame or any later one.
class LeapingMeleeEnemy : public engine::Behaviour {
  UC_COMPONENT(LeapingMeleeEnemy, engine::Behaviour)

public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
