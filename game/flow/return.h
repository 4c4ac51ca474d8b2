#pragma once

#include "engine/core/behaviour.h"

namespace game {

// A control that takes the player back to the hub. It changes no run state itself: the hub's own
// load sets the floor back to the first, and the runes stay as they are.
class Return : public engine::Behaviour {
  UC_COMPONENT(Return, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void ReturnToSpawnRoom();
};

}  // namespace game
