/*
 * Plays voices through OpenAL into memory instead of a sound card. MakeLoopbackOutput checks the
 * extension, opens the device and context and hands both to a LoopbackOutput, which closes them
 * when destroyed. Sync matches the given voices by id against voices_: a new id gets an OpenAL
 * source, a known one has its settings refreshed, and one missing from the list gives its source
 * back. Render then pulls the mixed samples from the device; a playing voice moves on as samples
 * are pulled, not as Sync is called.
 */
#include "engine/audio/loopback_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

// New sources are generated when none is spare, so sources in use and spare together stay within
// this number, which the context is also asked to provide.
constexpr size_t kMaxSources = 128;

class LoopbackOutput final : public AudioOutput {
public:
  LoopbackOutput(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render, int sampleRate)
      : device_(device), context_(context), render_(render), sampleRate_(sampleRate) {
    MakeCurrent();
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  }

  ~LoopbackOutput() override {
    MakeCurrent();
    // Order matters: Release moves the sources to freeSources_ and detaches their buffers, since
    // OpenAL refuses to delete a buffer that a source still holds. The context goes before its
    // device.
    for (auto& [id, voice] : voices_) Release(voice);
    if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "loopback"; }
  int sampleRate() const override { return sampleRate_; }

  void Sync(const std::vector<VoiceState>& voices, float masterVolume, bool masterPaused) override {
    MakeCurrent();
    paused_.store(masterPaused);
    alListenerf(AL_GAIN, std::clamp(masterVolume, 0.0f, 1.0f));
    // Voices met in this call are stamped with the new number, so one still carrying an older
    // number has dropped out of the list.
    ++generation_;
    for (const VoiceState& v : voices) {
      // Skipped before the stamp, so a known voice whose clip has gone is released below.
      if (!v.clip || v.clip->frameCount() == 0) continue;
      auto [it, added] = voices_.try_emplace(v.id);
      Voice& voice = it->second;
      voice.seen = generation_;
      // Start runs when an id first appears: a voice that found no source or buffer is not tried
      // again while its id stays in the list.
      if (added) Start(voice, v);
      if (voice.source == 0) continue;  // out of sources: this one stays silent
      Update(voice, v);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (it->second.seen != generation_) {
        Release(it->second);
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
    // Comes after the releases, so buffers of voices that just ended are no longer attached to a
    // source.
    PruneBuffers();
  }

  void Render(float* interleavedStereo, int frames) override {
    if (frames <= 0) return;
    if (paused_.load()) {
      // Nothing is mixed, so every voice stays where it was until the pause ends.
      std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames), 0.0f);
      return;
    }
    // Takes the device, not the current context, so the calling thread needs no MakeCurrent.
    render_(device_, interleavedStereo, frames);
  }

private:
  struct Voice {
    ALuint source = 0;
    uint64_t seen = 0;
    bool paused = false;
  };
  struct Buffer {
    std::shared_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  void MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto [it, added] = buffers_.try_emplace(clip.get());
    if (!added) return it->second.buffer;
    // Holding the clip keeps its address in use, so the raw pointer that is the key cannot come to
    // mean another clip.
    it->second.clip = clip;
    alGetError();
    alGenBuffers(1, &it->second.buffer);
    const ALenum mono = floatBuffers_ ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_MONO16;
    const ALenum stereo = floatBuffers_ ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_STEREO16;
    const ALenum format = clip->channels() == 2 ? stereo : mono;
    const std::vector<float>& samples = clip->samples();
    if (floatBuffers_) {
      alBufferData(it->second.buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(float)),
                   clip->sampleRate());
    } else {
      std::vector<int16_t> words(samples.size());
      for (size_t i = 0; i < samples.size(); ++i) {
        // Clamped first so the product fits 16 bits: 1.0 becomes 32767, 0.5 becomes 16384, and
        // -3.0 becomes -32767.
        words[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
      }
      alBufferData(it->second.buffer, format, words.data(), static_cast<ALsizei>(words.size() * sizeof(int16_t)),
                   clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &it->second.buffer);
      // The entry stays with buffer 0, so a clip that failed is not uploaded again while the entry
      // lives.
      it->second.buffer = 0;
    }
    return it->second.buffer;
  }

  void Start(Voice& voice, const VoiceState& v) {
    const ALuint buffer = BufferFor(v.clip);
    if (buffer == 0) return;
    if (!freeSources_.empty()) {
      voice.source = freeSources_.back();
      freeSources_.pop_back();
    } else if (liveSources_ < kMaxSources) {
      alGetError();
      alGenSources(1, &voice.source);
      if (alGetError() != AL_NO_ERROR) voice.source = 0;
    }
    if (voice.source == 0) return;
    ++liveSources_;
    const ALuint s = voice.source;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    // Falloff is the audio system's; OpenAL only pans, relative to a listener at the origin.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    // The position is handed over here and not in Update: once playing, OpenAL keeps its own
    // place, and setting it every frame would make the sound jump.
    alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(std::clamp(v.position, 0.0, v.clip->preciseLength())));
    voice.paused = true;  // initial: started below by Update unless held
  }

  void Update(Voice& voice, const VoiceState& v) {
    const ALuint s = voice.source;
    alSourcef(s, AL_GAIN, std::clamp(v.gain, 0.0f, 1.0f));
    // OpenAL accepts no pitch of zero or below, so such a voice keeps its last pitch and is held
    // instead.
    if (v.pitch > 0) alSourcef(s, AL_PITCH, std::min(v.pitch, 16.0f));
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // Our axes are left-handed (z forward); OpenAL's are right-handed with -z forward.
    const Vector3 d = v.spatial ? v.direction : Vector3{0, 0, 0};
    alSource3f(s, AL_POSITION, d.x, d.y, -d.z);
    const bool hold = v.paused || !(v.pitch > 0);
    // Start sets paused to true, so a new voice that may sound passes this test and is played,
    // while a new one that is held stays in its initial state at its offset.
    if (hold == voice.paused) return;
    ALint state = AL_INITIAL;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (hold) {
      if (state == AL_PLAYING) alSourcePause(s);
    } else if (state == AL_INITIAL || state == AL_PAUSED) {
      alSourcePlay(s);  // a voice that ran out by itself is not started again
    }
    voice.paused = hold;
  }

  void Release(Voice& voice) {
    if (voice.source == 0) return;
    alSourceRewind(voice.source);  // stopped and back to initial, ready for the next voice
    // Detaching lets PruneBuffers delete the buffer while the source waits as a spare.
    alSourcei(voice.source, AL_BUFFER, 0);
    freeSources_.push_back(voice.source);
    --liveSources_;
    voice.source = 0;
  }

  // A clip nobody else holds any more cannot be played again: free its buffer.
  void PruneBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      // A count of 1 is this map's own hold; a clip in the voice list being synced counts more, so
      // its buffer stays.
      if (it->second.clip.use_count() == 1) {
        if (it->second.buffer != 0) alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  LPALCRENDERSAMPLESSOFT render_;
  int sampleRate_;
  bool floatBuffers_ = false;
  // Atomic because a device callback may call Render on another thread while Sync sets the pause.
  std::atomic<bool> paused_{false};
  uint64_t generation_ = 0;
  size_t liveSources_ = 0;
  std::vector<ALuint> freeSources_;
  std::unordered_map<uint64_t, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeLoopbackOutput(int sampleRate, std::string& error) {
  if (sampleRate < 8000 || sampleRate > 192000) {
    error = "audio: a loopback mix at " + std::to_string(sampleRate) + " Hz: expected 8000 to 192000";
    return nullptr;
  }
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    error = "audio: this OpenAL has no loopback rendering (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) {
    error = "audio: OpenAL lists loopback rendering but lacks its functions";
    return nullptr;
  }
  ALCdevice* device = open(nullptr);
  if (!device) {
    error = "audio: OpenAL could not open a loopback device";
    return nullptr;
  }
  // From here on the device is open, so the failure paths close it before returning null.
  if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    alcCloseDevice(device);
    error = "audio: OpenAL cannot mix stereo float samples at " + std::to_string(sampleRate) + " Hz";
    return nullptr;
  }
  // Plain stereo panning: no head-related filtering, no limiter reshaping the mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,            sampleRate,
                               ALC_HRTF_SOFT,            ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                               ALC_MONO_SOURCES,         static_cast<ALCint>(kMaxSources),
                               ALC_STEREO_SOURCES,       static_cast<ALCint>(kMaxSources),
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    error = "audio: OpenAL could not create a context on the loopback device";
    return nullptr;
  }
  return std::make_unique<LoopbackOutput>(device, context, render, sampleRate);
}

}  // namespace engine
