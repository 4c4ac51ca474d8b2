/*
 * Adds the two audio components and the clip asset to the registry passed in, so content can name
 * them.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.AddComponent<AudioSource>();
  registry.AddComponent<AudioListener>();
  registry.AddAsset<AudioClip>();
}

}  // namespace engine
