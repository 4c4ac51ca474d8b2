#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

// Circles a target about the world's up axis while always facing it.
class OrbitAroundTarget : public engine::Behaviour {
  UC_COMPONENT(OrbitAroundTarget, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> target;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

private:
  float speed = 20;  // degrees per second
};

}  // namespace game
