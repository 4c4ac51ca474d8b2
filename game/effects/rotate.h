#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

// Circles its object around a target about the world's up axis, after everything else has moved.
class Rotate : public engine::Behaviour {
  UC_COMPONENT(Rotate, engine::Behaviour)

public:
  engine::Ref<engine::Transform> Target;
  float RotationFactor = 5;  // degrees per second

  void Fields(engine::FieldVisitor& v) override;
  void LateUpdate() override;
};

}  // namespace game
