/*
 * Offers two sounds as operations called by name, each on its own source and silent when that
 * source is unset. Footsteps play the clip their source already holds, while the shout sets its
 * clip first.
 */
#include "game/effects/play_sounds.h"

#include "engine/audio/audio_source.h"

namespace game {

void PlaySounds::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("feetAudio", feetAudio);
  v("voiceAudio", voiceAudio);
  v("meleeVoice", meleeVoice);
  v.Op<&PlaySounds::PlayFootstepSound>("PlayFootstepSound");
  v.Op<&PlaySounds::PlayMeleeVoice>("PlayMeleeVoice");
}

void PlaySounds::PlayFootstepSound() {
  if (feetAudio) feetAudio->Play();
}

void PlaySounds::PlayMeleeVoice() {
  if (!voiceAudio) return;
  voiceAudio->SetClip(meleeVoice);
  voiceAudio->Play();
}

}  // namespace game
