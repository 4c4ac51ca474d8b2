/*
 * Turns a raw hit into health loss and strengthens bullets, through two callbacks set on the
 * world's framework rules. Both look up the game manager on every call, so a changed difficulty,
 * skill or rune counts from the next hit or bullet; without a manager, damage passes unchanged.
 */
#include "game/player/player_body_rules.h"

#include <algorithm>

#include "framework/damage/damage_info.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/rules.h"
#include "framework/weapons/effect_bullet.h"
#include "game/flow/game_manager.h"
#include "game/progression/skill_effects.h"

namespace game {

float DifficultyDamageFactor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::VeryEasy: return 1;
    case Difficulty::Easy: return 1.5f;
    case Difficulty::Normal: return 2;
    case Difficulty::Hard: return 3;
    case Difficulty::Nightmare: return 6;
  }
  return 1;  // a stored value outside the enumeration
}

float PlayerBodyDamageIntake(fw::DamageHandler& handler, float damage) {
  GameManager* manager = GameManager::instance();
  if (!manager) return damage;
  float d = damage * DifficultyDamageFactor(manager->selectedDifficulty);
  // Defense comes off after the difficulty factor and before the halving: 10 on Hard with no
  // Defense levels is 30, or 15 with the rune.
  d -= kDefensePerLevel * static_cast<float>(manager->SkillLevel(Skills::Defense));
  if (manager->hasHeavyArmorRune) d /= 2;
  // Every accepted hit costs at least one point before armour; NaN counts as the least.
  d = std::clamp(d, 1.0f, 100000.0f);
  // Must follow the clamp, whose minimum of 1 would otherwise undo the zero.
  if (handler.CompareTag("Player") && manager->currentPowerup() == PowerUpTypes::Invulnerability) d = 0;
  if (auto* body = dynamic_cast<fw::PlayerDamageHandler*>(&handler); body && body->armor > 0) {
    // Armour 10 against 15 is used up and lets 5 through; armour 40 drops to 25 and lets nothing
    // through.
    if (body->armor < d) {
      d -= body->armor;
      body->armor = 0;
    } else {
      body->armor = std::min(body->armor - d, body->maxArmor);
      d = 0;
    }
  }
  return d;
}

namespace {

void AddDamageSkillBonus(fw::EffectBullet& bullet) {
  if (GameManager* manager = GameManager::instance()) {
    bullet.damage += fw::EffectBullet::DamageCoefcient * static_cast<float>(manager->SkillLevel(Skills::Damage));
  }
}

}  // namespace

void InstallPlayerBodyRules(engine::World& world) {
  fw::Rules& rules = fw::Rules::Of(world);
  rules.damageIntake = [](fw::DamageHandler& handler, const fw::DamageInfo& hit) {
    return PlayerBodyDamageIntake(handler, hit.damage);
  };
  rules.bulletStart = &AddDamageSkillBonus;
}

}  // namespace game
