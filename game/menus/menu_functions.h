#pragma once

#include "engine/core/behaviour.h"

namespace game {

// On any panel with a new-game button: the button starts a new game at once.
class MenuFunctions : public engine::Behaviour {
  UC_COMPONENT(MenuFunctions, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void NewGameButtonPressed();
};

}  // namespace game
