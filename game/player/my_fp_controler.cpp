/*
 * Works out the player's acceleration from the framework's setting plus the game manager's skill,
 * rune and power-up state. Awake lifts the stored setting once; the two per-mode methods then read
 * it through MotorAcceleration(), add their own skill and rune terms and finish with the same
 * shared factors. Without a manager the skill counts as 0 and no bonus or burden applies.
 */
#include "game/player/my_fp_controler.h"

#include "game/flow/game_manager.h"

namespace game {

namespace {

float SpeedLevel(const GameManager* manager) {
  return manager ? static_cast<float>(manager->SkillLevel(Skills::Speed)) : 0.0f;
}

// The power-up and heavy-armour factors both movement modes share.
float BoostsAndBurdens(float a, const GameManager* manager) {
  if (!manager) return a;
  if (manager->currentPowerup() == PowerUpTypes::Speed) a *= 2;
  if (manager->hasHeavyArmorRune) a /= 1.3f;
  return a;
}

}  // namespace

void MyFpControler::Awake() {
  PlayerController::Awake();
  motorAcceleration += 0.008f * SpeedLevel(GameManager::instance());
}

float MyFpControler::WalkAcceleration() const {
  const GameManager* manager = GameManager::instance();
  const float A = MotorAcceleration();
  float a = (A + 0.01f * SpeedLevel(manager)) * 0.1f;
  // Added after the scaling by 0.1, unlike in free movement: with A = 0.2 and no skill, 0.02
  // becomes 0.022 here and 0.0202 there.
  if (manager && manager->hasPlusSpeedRune) a += 0.01f * A;
  return BoostsAndBurdens(a, manager);
}

float MyFpControler::FreeMoveAcceleration() const {
  const GameManager* manager = GameManager::instance();
  const float A = MotorAcceleration();
  const float rune = manager && manager->hasPlusSpeedRune ? 0.01f * A : 0.0f;
  return BoostsAndBurdens((A + 0.01f * SpeedLevel(manager) + rune) * 0.1f, manager);
}

float MyFpControler::EstimateTopSpeed(float acceleration, float damping) const {
  // Runes and power-ups do not enter the estimate; the skill does.
  return PlayerController::EstimateTopSpeed(acceleration + 0.01f * SpeedLevel(GameManager::instance()), damping);
}

}  // namespace game
