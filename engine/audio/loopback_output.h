#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

// Mixes the voices with OpenAL on a loopback device, which touches no sound card: Render pulls the
// mix, as a test or a device callback asks for it. Mono clips are panned by their direction from
// the listener; the audio system has already applied distance falloff to each voice's gain.
// Null, with the reason in `error`, when the library lacks loopback rendering or refuses the rate.
std::unique_ptr<AudioOutput> MakeLoopbackOutput(int sampleRate, std::string& error);

}  // namespace engine
