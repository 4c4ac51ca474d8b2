/*
 * Runs a repeating clock in Update and deals damage from trigger contacts while that clock is
 * full.
 */
#include "game/encounters/lava_damage.h"

#include <algorithm>

#include "engine/core/world.h"
#include "framework/damage/damage_handler.h"

namespace game {

void LavaDamage::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("timer", timer);
}

void LavaDamage::Update() {
  // The reset waits for the Update after the limit is reached, so contacts in between still see a
  // full timer.
  if (timer >= damageTime) timer = 0;
  timer += world()->time().deltaTime();
}

void LavaDamage::FixedUpdate() { hurtCount_ = 0; }  // just before each physics step and its contacts

void LavaDamage::OnTriggerStay(engine::Collider& other) {
  if (timer < damageTime) return;
  fw::DamageHandler* handler = fw::DamageHandler::Of(other);
  if (!handler) return;
  // Entries past hurtCount_ are left over from earlier steps and must not be compared.
  const auto end = hurtThisStep_.begin() + hurtCount_;
  if (std::find(hurtThisStep_.begin(), end, handler) != end) return;
  if (hurtCount_ < kBodiesPerStep) hurtThisStep_[static_cast<size_t>(hurtCount_++)] = handler;
  handler->Damage(damage);
}

}  // namespace game
