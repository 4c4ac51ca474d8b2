#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Floats its object gently up and down about where it started, so a pickup reads on the floor:
// `height` metres above and below its starting local position, `frequency` times a second.
class Bob : public engine::Behaviour {
  UC_COMPONENT(Bob, engine::Behaviour)

public:
  float height = 0.1f;     // metres
  float frequency = 0.5f;  // up-and-down cycles per second

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

private:
  engine::Vector3 rest_{0, 0, 0};
  double elapsed_ = 0;  // game seconds since the first frame
};

}  // namespace game
