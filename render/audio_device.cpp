#include "render/audio_device.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/audio/audio_system.h"

namespace render {

namespace {

// ALSA prints a paragraph of its own to stderr when there is no sound card, before SDL can fall
// back; the game's one line says the same. ALSA is looked up at run time, so nothing links it.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&IgnoreAlsaMessage);
}

// Opens the default device with float stereo; SDL converts whatever the card wants.
SDL_AudioDeviceID OpenDefault(void* user, SDL_AudioCallback callback, SDL_AudioSpec& obtained) {
  SDL_AudioSpec desired;
  SDL_zero(desired);
  desired.freq = 48000;
  desired.format = AUDIO_F32SYS;
  desired.channels = 2;
  desired.samples = 1024;
  desired.callback = callback;
  desired.userdata = user;
  return SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}

}  // namespace

void AudioDevice::Pull(void* user, uint8_t* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(user);
  self->audio_->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<AudioDevice> AudioDevice::Open(engine::AudioSystem& audio, std::string& error) {
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->audio_ = &audio;
  SDL_AudioSpec obtained;
  SDL_zero(obtained);
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    device->device_ = OpenDefault(device.get(), &AudioDevice::Pull, obtained);
    if (device->device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (device->device_ == 0) {
    // SDL never falls back to its dummy driver by itself; the override beats SDL_AUDIODRIVER.
    std::fprintf(stderr, "audio: no sound device opened (%s); playing without sound\n", SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("audio: SDL's dummy driver did not start: ") + SDL_GetError();
      return nullptr;
    }
    device->device_ = OpenDefault(device.get(), &AudioDevice::Pull, obtained);
    if (device->device_ == 0) {
      error = std::string("audio: SDL's dummy driver opened no device: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver ? driver : "";
  device->sampleRate_ = obtained.freq;
  std::string why;
  // Switched before the device starts pulling, so the callback never sees the swap.
  device->mixing_ = audio.UseLoopback(obtained.freq, &why);
  if (!device->mixing_) std::fprintf(stderr, "%s; playing without sound\n", why.c_str());
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace render
