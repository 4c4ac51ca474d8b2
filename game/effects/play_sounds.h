#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

// Footsteps and attack shouts that a creature's animation calls at its authored moments.
class PlaySounds : public engine::Behaviour {
  UC_COMPONENT(PlaySounds, engine::Behaviour)

public:
  engine::Ref<engine::AudioSource> feetAudio;
  engine::Ref<engine::AudioSource> voiceAudio;
  engine::AssetRef<engine::AudioClip> meleeVoice;

  void Fields(engine::FieldVisitor& v) override;
  void PlayFootstepSound();
  void PlayMeleeVoice();
};

}  // namespace game
