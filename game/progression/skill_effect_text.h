#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "game/common/enums.h"

namespace game {

// A line of the upgrade shop that states what a level of its skill gives: `{perLevel}` in the
// text on the same object becomes that skill's number (skill_effects.h) when the line is made.
class SkillEffectText : public engine::Behaviour {
  UC_COMPONENT(SkillEffectText, engine::Behaviour)

public:
  Skills skill = Skills::Health;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace game
