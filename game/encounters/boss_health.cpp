/*
 * Copies the boss's current health to the slider each frame, and leaves the slider at its last
 * value when there is no boss to read.
 */
#include "game/encounters/boss_health.h"

#include "game/encounters/enemy_damage_handler.h"

namespace game {

void BossHealth::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("healthSlider", healthSlider);
  v.State("health", health);
  v("currentbossImage", currentbossImage);
  v("bossImage", bossImage);
}

void BossHealth::Update() {
  if (health && healthSlider) healthSlider->SetValueWithoutNotify(health->currentHealth);
}

}  // namespace game
