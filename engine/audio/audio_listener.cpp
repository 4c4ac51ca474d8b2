/*
 * Adds the listener to its world's audio system when enabled and removes it when disabled, doing
 * nothing without a world.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

void AudioListener::OnEnable() {
  if (World* w = world()) AudioSystem::Of(*w).AddListener(*this);
}

void AudioListener::OnDisable() {
  if (World* w = world()) {
    if (auto* audio = w->system<AudioSystem>()) audio->RemoveListener(*this);
  }
}

}  // namespace engine
