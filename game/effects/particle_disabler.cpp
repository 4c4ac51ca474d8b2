/*
 * Looks up the particle system on its own object once, then destroys the whole object when that
 * system reports it has stopped. Without a system the object stays.
 */
#include "game/effects/particle_disabler.h"

#include "engine/core/world.h"
#include "engine/render_data/particle_system.h"

namespace game {

void ParticleDisabler::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("particle", particle);
}

void ParticleDisabler::Start() { particle = GetComponent<engine::ParticleSystem>(); }

void ParticleDisabler::Update() {
  if (particle && particle->isStopped()) world()->Destroy(gameObject());
}

}  // namespace game
