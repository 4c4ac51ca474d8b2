#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Marks a scene piece as something flying enemies keep away from; it has a radius and no
// behaviour of its own.
class FlyObstacle : public engine::Behaviour {
  UC_COMPONENT(FlyObstacle, engine::Behaviour)

public:
  float radius = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override {}
  void Update() override {}
};

}  // namespace game
