/*
 * Rewrites the shooter's two firing intervals each frame from the values captured in Start, not
 * from the ones written last, so the reductions never compound.
 */
#include "game/player/ultra_speed_modifier.h"

#include "game/flow/game_manager.h"

namespace game {

void UltraSpeedModifier::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("shooter", shooter);
  v.State("tapFiringRate", tapFiringRate_);
  v.State("firingRate", firingRate_);
}

void UltraSpeedModifier::Start() {
  if (!shooter) shooter = GetComponent<fw::WeaponShooter>();
  if (!shooter) return;
  tapFiringRate_ = shooter->tapFiringRate;
  firingRate_ = shooter->firingRate;
}

void UltraSpeedModifier::Update() {
  GameManager* manager = GameManager::instance();
  if (!shooter || !manager) return;
  // With both bonuses, a held interval of 0.2 becomes (0.2 - 0.02) * 0.5 = 0.09 and a tap interval
  // of 0.1 becomes (0.1 - 0.02) * 0.5 = 0.04.
  const float cut = manager->hasFastFingersRune ? firingRate_ * 0.1f : 0.0f;
  const float pace = manager->currentPowerup() == PowerUpTypes::Speed ? 0.5f : 1.0f;
  shooter->firingRate = (firingRate_ - cut) * pace;
  shooter->tapFiringRate = (tapFiringRate_ - cut) * pace;
}

}  // namespace game
