#pragma once

// A sound: float samples at a sample rate, mono or stereo. Mono clips are panned by where they
// sound from; stereo clips keep their own channels (distance still fades them).
//
// Content writes a clip as a recipe (content/sounds/<name>.json) that is synthesised when the clip
// loads. A recipe is a list of tone layers, a list of note tracks played at a tempo, or both:
//
//   {"type": "AudioClip", "sampleRate": 22050,
//    "layers": [{"wave": "Square", "frequency": 880, "frequencyEnd": 220, "duration": 0.25,
//                "attack": 0.005, "decay": 0.2, "volume": 0.5}],
//    "tempo": 100,
//    "tracks": [{"wave": "Triangle", "volume": 0.3, "decay": 0.1,
//                "notes": ["A3:1", "C4:0.5", "E4:0.5", "-:2"]}],
//    "length": 0}
//
// A note is a name (C to B, then # or b), an octave and its length in beats; "-" is a rest.
// `length` 0 ends the clip where the last sound ends; a positive length fixes it (a loop's bar
// count), cutting what sounds beyond. Layers and notes are summed and the sum is held to [-1, 1].

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

UC_ENUM(Waveform, Sine, Square, Saw, Triangle, Noise)

// One tone: a waveform whose frequency sweeps linearly from `frequency` to `frequencyEnd` (0 keeps
// it steady), rising over `attack` seconds and fading over the last `decay` seconds. Noise takes a
// new random value `frequency` times a second, so a low frequency rumbles and a high one hisses.
struct ToneLayer {
  static constexpr const char* kTypeName = "ToneLayer";
  Waveform wave = Waveform::Sine;
  float frequency = 440;
  float frequencyEnd = 0;
  float start = 0;  // seconds from the clip's start
  float duration = 0.25f;
  float attack = 0.005f;
  float decay = 0.05f;
  float volume = 0.5f;
  void Fields(FieldVisitor& v);
};

// A melody or bass line: notes one after another at the clip's tempo, each shaped by the
// track's attack and decay.
struct NoteTrack {
  static constexpr const char* kTypeName = "NoteTrack";
  Waveform wave = Waveform::Triangle;
  float volume = 0.3f;
  float attack = 0.01f;
  float decay = 0.05f;
  std::vector<std::string> notes;
  void Fields(FieldVisitor& v);
};

class AudioClip : public Asset {
  UC_ASSET(AudioClip, Asset, "sounds")

public:
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 48000;
  static constexpr float kMaxLengthSeconds = 120;
  static constexpr size_t kMaxLayers = 256;
  static constexpr size_t kMaxTracks = 16;
  static constexpr size_t kMaxNotesPerTrack = 4096;
  // Seconds of sound all layers and notes may add up to, so that synthesising one recipe stays a
  // matter of moments (sixteen tracks of the longest clip).
  static constexpr double kMaxSoundingSeconds = kMaxLengthSeconds * kMaxTracks;

  // A clip from samples made in code or read from a file; `samples` interleaves the channels.
  // Null, with the reason in `error`, when the rate, channel count or sample count is out of bounds.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                std::vector<float> samples, std::string* error = nullptr);

  void Fields(FieldVisitor& v) override;
  // Synthesises the recipe. A recipe with problems gives an empty clip and lists them in problems().
  void OnEnable() override;

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<float>& samples() const { return samples_; }
  int64_t frameCount() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frameCount()) / sampleRate_ : 0; }
  double preciseLength() const { return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0; }
  // What was wrong with the recipe, each naming its field: "layers[1].duration: ...".

private:
  void Report();

  // Recipe.
  int sampleRate_ = 22050;
  int channels_ = 1;
  float tempo_ = 120;
  float length_ = 0;
  int seed_ = 1;
  std::vector<ToneLayer> layers_;
  std::vector<NoteTrack> tracks_;

  std::vector<float> samples_;
};

}  // namespace engine
