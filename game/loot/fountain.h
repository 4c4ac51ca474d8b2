#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody.h"

namespace game {

// Throws a handful of body parts on its first frame: each of `flesh`, in order, is pushed once
// up and forward in its own axes by a force drawn between the bounds (y first, then z).
class Fountain : public engine::Behaviour {
  UC_COMPONENT(Fountain, engine::Behaviour)

public:
  std::vector<engine::Ref<engine::Rigidbody>> flesh;
  float yMin = 0;
  float yMax = 0;
  float zMin = 0;
  float zMax = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
