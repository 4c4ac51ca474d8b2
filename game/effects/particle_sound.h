#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Plays a sound on each frame in which the emitter gives birth to particles: sparks crackle as
// they fly out, one sound per frame however many are born in it.
class ParticleSound : public engine::Behaviour {
  UC_COMPONENT(ParticleSound, engine::Behaviour)

public:
  engine::AssetRef<engine::AudioClip> OnBirthSound;
  engine::Ref<engine::ParticleSystem> emitter;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

private:
  int particleNum = 0;
};

}  // namespace game
