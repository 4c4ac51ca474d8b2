#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

// The row of rune icons on the HUD: one icon per rune the player holds this run, packed from the
// left in the order of the rune kinds, so the player sees at a glance what the run has given.
class HeldRunes : public engine::Behaviour {
  UC_COMPONENT(HeldRunes, engine::Behaviour)

public:
  // One icon per rune kind, in the order of RuneType; kinds past the list have no icon.
  std::vector<engine::Ref<engine::GameObject>> runeIcons;
  float spacing = 60;  // reference pixels from one shown icon to the next

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
