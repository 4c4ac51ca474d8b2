#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Hides its own object when an animation event or a control asks.
class Disabler : public engine::Behaviour {
  UC_COMPONENT(Disabler, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void DisableObject();
};

}  // namespace game
