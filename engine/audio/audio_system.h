#pragma once

// The world's sound: every enabled audio source and listener, the sounds played at a point, the
// master volume and pause, and the output the mix goes to.
//
// The system keeps every voice's clock itself, on real time (the frame's unscaled time) times the
// voice's pitch, whatever the output: the silent output (the default, for headless runs) plays
// nothing yet positions and "is playing" behave as with sound. After LateUpdate, once cameras
// have moved, it hands the output the sounding voices with their gains and directions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/world.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem : public WorldSystem {
public:
  static AudioSystem& Of(World& world);
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // 0..1, applied over every voice.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // Holds every source and one-shot where it is; lifting it continues them.
  bool masterPaused() const { return masterPaused_; }
  void SetMasterPaused(bool paused) { masterPaused_ = paused; }

  // Plays `clip` once at `position`, fully placed, on a voice of its own that ends with the clip.
  void PlayClipAtPoint(const AssetRef<AudioClip>& clip, Vector3 position, float volume = 1);

  // Switches to mixing with OpenAL on a loopback device at `sampleRate`; false (staying on the
  // current output, the reason in `error`) when that cannot be had. Switch before a device pulls.
  bool UseLoopback(int sampleRate, std::string* error = nullptr);
  void UseSilent();
  AudioOutput& output() { return *output_; }
  // Pulls the mix: `frames` frames of interleaved stereo floats. A device callback calls this.
  void Render(float* interleavedStereo, int frames) { output_->Render(interleavedStereo, frames); }

  // The voices handed to the output this frame.
  const std::vector<VoiceState>& voices() const { return voices_; }
  // The listener sounds are heard by: the first one enabled that still is; null when none is.
  AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

  void FrameStep(float dt) override;
  FramePart framePart() const override { return FramePart::Audio; }
  void LateFrameStep() override;

  // Used by sources and listeners as they are enabled and disabled.
  void AddSource(AudioSource& source);
  void RemoveSource(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  static uint64_t NewVoiceId();
  // The playback rate a pitch gives: at least 0 (held), at most 16.
  static double EffectivePitch(float pitch);
  // The gain distance gives between minDistance (1) and maxDistance (held there): min / distance.
  static float DistanceGain(float distance, float minDistance, float maxDistance);

private:
  void CompactSources();

  struct PointVoice {
    std::shared_ptr<const AudioClip> clip;
    Vector3 position;
    float volume;
    double time = 0;
    uint64_t id;
    uint64_t startFrame;
  };

  World& world_;
  std::unique_ptr<AudioOutput> output_;
  float masterVolume_ = 1;
  bool masterPaused_ = false;
  // In the order they were added; a source removed leaves a null, cleared at the next step, so
  // removing one takes no search and the order the others are heard in stays.
  std::vector<AudioSource*> sources_;
  size_t removedSources_ = 0;
  std::vector<AudioListener*> listeners_;
  std::vector<PointVoice> pointVoices_;
  std::vector<VoiceState> voices_;
};

}  // namespace engine
