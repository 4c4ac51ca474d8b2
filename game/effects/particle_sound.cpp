/*
 * Compares the emitter's particle count with the last frame's and plays when it rose: 10 to 12
 * sounds once.
 */
#include "game/effects/particle_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/render_data/particle_system.h"

namespace game {

void ParticleSound::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("OnBirthSound", OnBirthSound);
  v("emitter", emitter);
  v.State("particleNum", particleNum);
}

void ParticleSound::Update() {
  if (!emitter) return;
  int count = emitter->particleCount();
  if (count > particleNum) {
    if (auto* source = GetComponent<engine::AudioSource>()) {
      source->SetClip(OnBirthSound);
      source->Play();
    }
  }
  // Falls are stored too, so the next rise is measured from the lower count.
  particleNum = count;
}

}  // namespace game
