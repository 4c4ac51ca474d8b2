#pragma once

// Health, and what a hit does to it. Anything that can be hurt carries a damage handler; a
// collider belongs to the handler on its object or on the nearest ancestor (Of).
//
// The damage operation: a hit is ignored while the handler is disabled, its object inactive or
// its health at 0 or below. Otherwise the hit's source and time are remembered, the amount goes
// through the intake rule the game installed (rules.h; the amount as given without one), the
// health becomes min(health - amount, maximum), the hit is announced through `damaged`, and at
// health 0 or below the handler dies through the named message "Die": at once with instaKill,
// otherwise after a random delay between the two death delays. The framework's own death plays
// the death sound where the object stands and hides the object; with `respawns` it comes back
// with full health after a random respawn time.
//
// Subclasses change the preparation on creation (Prepare), the damage operation or the death.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/damage/damage_info.h"
#include "framework/timer.h"

namespace engine {
class Collider;
}

namespace fw {

class DamageHandler : public engine::Behaviour {
  UC_COMPONENT(DamageHandler, engine::Behaviour)

public:
  float maxHealth = 100;
  engine::AssetRef<engine::AudioClip> deathSound;
  engine::Ref<engine::AudioSource> audioSource;  // the handler's own source; found on its object when unset
  float minDeathDelay = 0;  // seconds from the fatal hit to the death
  float maxDeathDelay = 0;
  bool instaKill = false;   // die at once
  bool respawns = false;
  float minRespawnTime = 3;
  float maxRespawnTime = 3;

  // Run-time state.
  float currentHealth = 0;
  float lastDamageTime = 0;                         // game time of the last accepted hit
  engine::Ref<engine::Transform> source;            // of the last accepted hit
  engine::Ref<engine::Transform> originalSource;

  // The handler that owns the collider: on the collider's object or its nearest ancestor.
  static DamageHandler* Of(const engine::Collider& collider);

  void Fields(engine::FieldVisitor& v) override;
  void TakeStorageOf(engine::Component& old) override;
  // Runs Prepare.
  void Awake() override;

  // The preparation on creation: current health = maximum health, the audio source found.
  // Subclasses that add to it call this first.
  virtual void Prepare();
  virtual void Damage(const DamageInfo& hit);
  // The plain damage call: a record of this amount with no source and type Unknown.
  virtual void Damage(float damage);
  virtual void Die();
  virtual void Respawn();

  // A hit was accepted: the record and the amount taken from the health.
  engine::Event<const DamageInfo&, float> damaged;

protected:
  // The death by named message, once per life: the delay of a fatal hit ends here.
  void DieByMessage();
  float RandomBetween(float a, float b) const;

  TimerHandle deathTimer_;
  TimerHandle respawnTimer_;
};

}  // namespace fw
