/*
 * Passes a hit to the base handler first and then judges the health that is left, so a hit that
 * kills sends no phase message.
 */
#include "game/encounters/boss_damage_handler.h"

namespace game {

void BossDamageHandler::Fields(engine::FieldVisitor& v) {
  EnemyDamageHandler::Fields(v);
  v.State("phase2Reached", phase2Reached);
}

void BossDamageHandler::Damage(const fw::DamageInfo& hit) {
  EnemyDamageHandler::Damage(hit);
  if (isDead || phase2Reached || currentHealth > maxHealth * 0.5f) return;
  phase2Reached = true;
  gameObject().SendMessage("Phase2Reached");
}

}  // namespace game
