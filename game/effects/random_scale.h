#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Gives each copy of a prop its own size once, on its first frame.
class RandomScale : public engine::Behaviour {
  UC_COMPONENT(RandomScale, engine::Behaviour)

public:
  float minimumScaleMultiplier = 0;
  float maximumScaleMultiplier = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
