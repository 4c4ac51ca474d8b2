#pragma once

// The sound card, through SDL: its callback pulls the world's mix from the audio system, which
// this switches to OpenAL loopback mixing at the device's rate. Where no device opens (no sound
// card, no sound server) SDL's dummy driver takes over after one line on stderr, so the game runs
// the same with or without sound.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AudioSystem;
}

namespace render {

class AudioDevice {
public:
  // Opens the default output and starts pulling. Null, with the reason in `error`, only when not
  // even the dummy driver opens. `audio` must outlive the device.
  static std::unique_ptr<AudioDevice> Open(engine::AudioSystem& audio, std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }
  int sampleRate() const { return sampleRate_; }
  // True when the mix is OpenAL's; false when the audio system stayed on its silent output.
  bool mixing() const { return mixing_; }

private:
  AudioDevice() = default;
  static void Pull(void* user, uint8_t* stream, int bytes);

  engine::AudioSystem* audio_ = nullptr;
  uint32_t device_ = 0;
  std::string driver_;
  int sampleRate_ = 0;
  bool mixing_ = false;
};

}  // namespace render
