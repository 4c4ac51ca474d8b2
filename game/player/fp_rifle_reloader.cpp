/*
 * Plays the reload as a chain of timers: each step checks the weapon's state, moves the model and
 * schedules the next. If no check fails, the second pose begins 0.95 seconds after the start and
 * is cleared at 1.4.
 */
#include "game/player/fp_rifle_reloader.h"

#include "framework/weapons/weapon.h"

namespace game {

namespace {
constexpr engine::Vector3 kLift{0, 0.05f, 0};
constexpr engine::Vector3 kNoTurn{0, 0, 0};
}  // namespace

void FPRifleReloader::OnStart_Reload() {
  // Returning here also skips the base class's reload, not just the model's movement.
  if (!weapon() || m_Timer.Active()) return;
  WeaponReloader::OnStart_Reload();
  fw::Timer::In(*this, 0.4f, [this] { Lift(); }, m_Timer);
}

bool FPRifleReloader::WeaponActive() const { return weapon() && weapon()->isActiveAndEnabled(); }

// Hands the condition back unchanged, but a false one first clears "Reload2", so a step that gives
// up can simply return.
bool FPRifleReloader::Continues(bool condition) {
  if (!condition && weapon() && weapon()->StateEnabled("Reload2")) weapon()->SetState("Reload2", false);
  return condition;
}

void FPRifleReloader::Lift() {
  if (!Continues(WeaponActive() && weapon()->StateEnabled("Reload"))) return;
  weapon()->AddForce(kLift, kNoTurn);
  fw::Timer::In(*this, 0.4f, [this] { LiftAgain(); });
}

void FPRifleReloader::LiftAgain() {
  if (!Continues(weapon() && weapon()->StateEnabled("Reload"))) return;
  weapon()->AddForce(kLift, kNoTurn);
  fw::Timer::In(*this, 0.15f, [this] { TurnToSecondPose(); });
}

void FPRifleReloader::TurnToSecondPose() {
  if (!Continues(WeaponActive() && weapon()->StateEnabled("Reload"))) return;
  fw::Weapon& model = *weapon();
  // KickBack tests "Reload2" instead of "Reload", so the chain survives this swap of states.
  model.SetState("Reload", false);
  model.SetState("Reload2", true);
  model.rotationOffset.z = 0;
  model.Refresh();
  fw::Timer::In(*this, 0.35f, [this] { KickBack(); });
}

void FPRifleReloader::KickBack() {
  if (!Continues(WeaponActive() && weapon()->StateEnabled("Reload2"))) return;
  weapon()->AddForce({0, 0, -0.05f}, {5, 0, 0});
  fw::Timer::In(*this, 0.1f, [this] { Settle(); });
}

void FPRifleReloader::Settle() {
  if (weapon()) weapon()->SetState("Reload2", false);
}

}  // namespace game
