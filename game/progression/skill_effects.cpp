/*
 * Looks up what one level of a skill adds; Damage comes straight from the bullet's own
 * coefficient.
 */
#include "game/progression/skill_effects.h"

#include "framework/weapons/effect_bullet.h"

namespace game {

float EffectPerLevel(Skills skill) {
  switch (skill) {
    case Skills::Health:
      return kHealthPerLevel;
    case Skills::Armor:
      return kArmorPerLevel;
    case Skills::Defense:
      return kDefensePerLevel;
    case Skills::Damage:
      return fw::EffectBullet::DamageCoefcient;
    // Speed has no number to state and ends at the 0 below.
    case Skills::Speed:
      break;
  }
  return 0;
}

}  // namespace game
