#pragma once

namespace engine {

class TypeRegistry;

// The audio types content may name: AudioSource, AudioListener and the AudioClip asset.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
