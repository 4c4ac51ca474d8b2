#pragma once

// Where the world's sounds go. The audio system keeps every voice's clock itself (see
// audio_system.h); once a frame it hands the output the voices that sound, and whoever plays the
// sound (a device callback, a test) pulls mixed samples with Render.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class AudioClip;

// One sounding voice as the output sees it. A voice keeps its id while it plays on; a restart or
// a jump (play again, set the position) gives it a new id, which the output starts at `position`.
struct VoiceState {
  uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // seconds into the clip
  bool loop = false;
  bool paused = false;  // held in place: the source is paused or its pitch is 0
  float gain = 1;       // volume with distance falloff and mute applied; master volume apart
  float pitch = 1;      // above 0 unless paused
  bool spatial = false;
  // From the listener to the voice in the listener's own axes (x right, y up, z forward), for
  // panning; zero for voices heard from everywhere.
  Vector3 direction{0, 0, 0};
};

class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  virtual const char* name() const = 0;
  // Brings the output in line with the world's voices; voices missing from the list stop.
  virtual void Sync(const std::vector<VoiceState>& voices, float masterVolume, bool masterPaused) = 0;
  // Writes `frames` frames of interleaved stereo float samples. May be called from a device's
  // own thread while the main thread syncs.
  virtual void Render(float* interleavedStereo, int frames) = 0;
  // Frames per second Render produces.
  virtual int sampleRate() const = 0;
};

// Plays nothing and renders silence; the audio system's clocks still run, so positions and
// "is playing" read as with sound. Needs no sound library.
std::unique_ptr<AudioOutput> MakeSilentOutput(int sampleRate = 48000);

}  // namespace engine
