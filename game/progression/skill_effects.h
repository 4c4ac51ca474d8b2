#pragma once

// What one level of each skill gives, written once: the player's body reads these numbers and the
// upgrade shop's lines state them, so the two can never disagree.

#include "game/common/enums.h"

namespace game {

inline constexpr float kHealthPerLevel = 5;    // maximum health
inline constexpr float kArmorPerLevel = 5;     // maximum armour
inline constexpr float kDefensePerLevel = 0.2f;  // taken off every hit

// The amount one level of `skill` adds (Damage: to every bullet; Speed: none that a number states).
float EffectPerLevel(Skills skill);

}  // namespace game
