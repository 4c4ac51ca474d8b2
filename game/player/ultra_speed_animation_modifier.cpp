/*
 * Recomputes the playback speed of the "ShotgunFire" clip each frame from the current power-up and
 * rune, so it returns to 1.0 by itself once neither applies.
 */
#include "game/player/ultra_speed_animation_modifier.h"

#include "game/flow/game_manager.h"

namespace game {

void UltraSpeedAnimationModifier::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("a", a_);
}

void UltraSpeedAnimationModifier::Start() { a_ = GetComponent<engine::LegacyAnimation>(); }

void UltraSpeedAnimationModifier::Update() {
  GameManager* manager = GameManager::instance();
  if (!a_ || !manager) return;
  // The bonuses add up rather than multiply: with both, the clip plays at 2.0 + 0.1 = 2.1.
  const float speed = (manager->currentPowerup() == PowerUpTypes::Speed ? 2.0f : 1.0f) +
                      (manager->hasFastFingersRune ? 0.1f : 0.0f);
  a_->SetSpeed("ShotgunFire", speed);
}

}  // namespace game
