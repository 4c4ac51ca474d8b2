/*
 * Applies hits to health and runs the cycle of death and return. Damage lowers the health and, at
 * 0 or below, sends "Die" at once or from a timer; Die hides the object and may start a second
 * timer that ends in Respawn. Further hits are dropped while health is at 0 or below, so a fatal
 * hit is not followed by another during the delay.
 */
#include "framework/damage/damage_handler.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/rules.h"

namespace fw {

DamageHandler* DamageHandler::Of(const engine::Collider& collider) {
  return collider.gameObject().GetComponentInParent<DamageHandler>();
}

// The cast is unchecked, so `old` must be a DamageHandler.
void DamageHandler::TakeStorageOf(engine::Component& old) {
  damaged.TakeStorageOf(static_cast<DamageHandler&>(old).damaged);
}

void DamageHandler::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("maxHealth", maxHealth, engine::Range(0, 1e7));
  v("deathSound", deathSound);
  v("audioSource", audioSource);
  v("minDeathDelay", minDeathDelay, engine::Range(0, 600));
  v("maxDeathDelay", maxDeathDelay, engine::Range(0, 600));
  v("instaKill", instaKill);
  v("respawns", respawns);
  v("minRespawnTime", minRespawnTime, engine::Range(0, 600));
  v("maxRespawnTime", maxRespawnTime, engine::Range(0, 600));
  v.State("currentHealth", currentHealth);
  v.State("lastDamageTime", lastDamageTime);
  v.State("source", source);
  v.State("originalSource", originalSource);
  v.Op<&DamageHandler::Die>("Die");
}

void DamageHandler::Awake() { Prepare(); }

void DamageHandler::Prepare() {
  currentHealth = maxHealth;
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void DamageHandler::Damage(float damage) { Damage(DamageInfo(damage, nullptr)); }

void DamageHandler::Damage(const DamageInfo& hit) {
  if (!isActiveAndEnabled() || currentHealth <= 0) return;
  // Stored before the intake rule and the listeners run, so both can read this hit's source from
  // the handler.
  source = hit.source;
  originalSource = hit.originalSource ? hit.originalSource : hit.source;
  lastDamageTime = world()->time().time();

  Rules& rules = Rules::Of(*world());
  const float amount = rules.damageIntake ? rules.damageIntake(*this, hit) : hit.damage;
  // A negative amount heals up to the maximum: 90 with an amount of -30 gives 100, not 120.
  currentHealth = std::min(currentHealth - amount, maxHealth);
  damaged.Invoke(hit, amount);
  // Health is read again after the listeners, so one that raises it above 0 calls off the death.
  if (currentHealth > 0) return;
  if (instaKill) {
    DieByMessage();
  } else {
    Timer::In(*this, RandomBetween(minDeathDelay, maxDeathDelay), [this] { DieByMessage(); }, deathTimer_);
  }
}

void DamageHandler::DieByMessage() {
  // Through the message, so every behaviour of the object that handles "Die" hears of it.
  gameObject().SendMessage("Die");
}

void DamageHandler::Die() {
  // Die can also be called directly; on an object already switched off it plays no second sound
  // and starts no new respawn timer.
  if (!gameObject().activeSelf()) return;
  if (deathSound) engine::AudioSystem::Of(*world()).PlayClipAtPoint(deathSound, transform().position());
  gameObject().SetActive(false);
  if (respawns) Timer::In(*this, RandomBetween(minRespawnTime, maxRespawnTime), [this] { Respawn(); }, respawnTimer_);
}

void DamageHandler::Respawn() {
  // Refilled before the object is switched on, so code that runs on activation finds full health.
  currentHealth = maxHealth;
  gameObject().SetActive(true);
}

float DamageHandler::RandomBetween(float a, float b) const { return world()->random().Range(a, b); }

}  // namespace fw
