/*
 * Makes the samples of an audio clip, either by taking finished ones in FromSamples or by
 * synthesising them in OnEnable from layers and note tracks. Synthesis checks the whole recipe
 * first, turning layers and notes alike into one list of tones, and stops with an empty clip if
 * there is a problem. The tones are then added one after another into a mono buffer, unless a kept
 * result for the same input can be read back instead. The mono result is copied to both sides for
 * stereo.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/kept_results.h"
#include "engine/math/math.h"

namespace engine {

void ToneLayer::Fields(FieldVisitor& v) {
  v("wave", wave);
  // The widest limit for a layer; OnEnable narrows it to half the clip's own sample rate, or to
  // the full rate for noise.
  v("frequency", frequency, Range(1, AudioClip::kMaxSampleRate));
  v("frequencyEnd", frequencyEnd, Range(0, AudioClip::kMaxSampleRate));
  v("start", start, Range(0, AudioClip::kMaxLengthSeconds));
  v("duration", duration, Range(0, AudioClip::kMaxLengthSeconds));
  v("attack", attack, Range(0, AudioClip::kMaxLengthSeconds));
  v("decay", decay, Range(0, AudioClip::kMaxLengthSeconds));
  v("volume", volume, Range(0, 1));
}

void NoteTrack::Fields(FieldVisitor& v) {
  v("wave", wave);
  v("volume", volume, Range(0, 1));
  v("attack", attack, Range(0, AudioClip::kMaxLengthSeconds));
  v("decay", decay, Range(0, AudioClip::kMaxLengthSeconds));
  v("notes", notes);
}

void AudioClip::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("sampleRate", sampleRate_, Range(kMinSampleRate, kMaxSampleRate));
  v("channels", channels_, Range(1, 2));
  v("tempo", tempo_, Range(1, 600));
  v("length", length_, Range(0, kMaxLengthSeconds));
  v("seed", seed_, Range(INT_MIN, INT_MAX));
  v("layers", layers_);
  v("tracks", tracks_);
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Formats with %g for messages, so 0.5 reads "0.5" where std::to_string would give "0.500000".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A small deterministic noise source, so a recipe sounds the same on every load.
class NoiseSource {
public:
  explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    // The shifts and xors in Next turn 0 into 0, so a zero state would give the same value for
    // ever.
    if (state_ == 0) state_ = 1;
  }
  // Keeps the top 24 bits, which a float holds exactly, and scales them to -1 up to but not
  // including 1. For example, 8388608 of 16777216 gives 0.
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

private:
  uint32_t state_;
};

// The common form of a layer and a note, in hertz and seconds. `frequencyEnd` equals `frequency`
// when there is no sweep. A field added here that changes the sound must also go into
// KeptSoundInput.
struct Tone {
  Waveform wave;
  double frequency;
  double frequencyEnd;
  double start;
  double duration;
  double attack;
  double decay;
  double volume;
};

// Synthesised sounds are kept on disk (kept_results.h) under everything the mix reads: the tones
// in order, the sample rate, the length and the noise's seed.
constexpr const char* kKeptSounds = "sounds";

// Appends the raw bytes value by value rather than whole structs, so padding bytes cannot make
// equal recipes differ. The channel count is left out because the kept sound is mono, so the mono
// and stereo forms of a recipe share one result.
std::string KeptSoundInput(const std::vector<Tone>& tones, int sampleRate, size_t frames, int seed) {
  std::string input = "sound";
  const auto put = [&input](const auto& value) { input.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(sampleRate);
  put(static_cast<uint64_t>(frames));
  put(seed);
  for (const Tone& t : tones) {
    put(static_cast<int32_t>(t.wave));
    for (double v : {t.frequency, t.frequencyEnd, t.start, t.duration, t.attack, t.decay, t.volume}) put(v);
  }
  return input;
}

bool ReadKeptSound(const std::string& input, size_t frames, std::vector<float>& mono) {
  if (!KeepingResults()) return false;
  std::optional<std::string> kept = ReadKeptResult(kKeptSounds, input);
  // A kept result of the wrong size counts as none, and the caller mixes the sound afresh.
  if (!kept || kept->size() != frames * sizeof(float)) return false;
  mono.resize(frames);
  std::memcpy(mono.data(), kept->data(), kept->size());
  return true;
}

// Adds one tone into the mono buffer, from frame `first` on.
void MixTone(const Tone& tone, int sampleRate, NoiseSource& noise, std::vector<float>& out) {
  const int64_t first = static_cast<int64_t>(std::llround(tone.start * sampleRate));
  const int64_t count = static_cast<int64_t>(std::llround(tone.duration * sampleRate));
  // A tone that runs past the clip's length is cut there, and one that starts beyond it adds
  // nothing.
  const int64_t end = std::min<int64_t>(first + count, static_cast<int64_t>(out.size()));
  // Counted in cycles, from 0 up to 1. Adding each frame's share of a cycle, rather than working
  // the phase out from the time, keeps the wave unbroken while the frequency sweeps.
  double phase = 0;
  // Drawn whatever the wave is, here and at each new cycle, so every tone moves the shared source
  // on. A noise layer therefore sounds different when the tones before it change, which is why
  // their order is part of the kept input.
  float held = noise.Next();
  for (int64_t i = first; i < end; ++i) {
    const double t = static_cast<double>(i - first) / sampleRate;
    const double along = tone.duration > 0 ? t / tone.duration : 0;
    const double frequency = tone.frequency + (tone.frequencyEnd - tone.frequency) * along;
    double value = 0;
    switch (tone.wave) {
      case Waveform::Sine: value = std::sin(kTwoPi * phase); break;
      case Waveform::Square: value = phase < 0.5 ? 1.0 : -1.0; break;
      case Waveform::Saw: value = 2.0 * phase - 1.0; break;
      case Waveform::Triangle: value = 4.0 * std::abs(phase - 0.5) - 1.0; break;
      // Holds one random value for a whole cycle, so the frequency sets how often the noise
      // changes.
      case Waveform::Noise: value = held; break;
    }
    // The lower of the two ramps wins: up from 0 over `attack`, and down to 0 over the last
    // `decay` seconds. Where they overlap, full volume is never reached: a tone of 0.1 seconds
    // with both set to 0.1 peaks at half volume, at 0.05 seconds.
    double envelope = 1;
    if (tone.attack > 0) envelope = std::min(envelope, t / tone.attack);
    if (tone.decay > 0) envelope = std::min(envelope, (tone.duration - t) / tone.decay);
    out[static_cast<size_t>(i)] += static_cast<float>(value * std::max(envelope, 0.0) * tone.volume);
    phase += frequency / sampleRate;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      held = noise.Next();
    }
  }
}

// "C#4:1.5" -> frequency and beats; "-:2" is a rest (frequency 0).
bool ParseNote(std::string_view text, double& frequency, double& beats, std::string& problem) {
  const auto expected = [&] {
    problem = "expected a note such as \"C#4:1\" (a name C to B, # or b, an octave 0 to 8, ':' and "
              "beats) or a rest \"-:1\", got \"" + std::string(text) + "\"";
    return false;
  };
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return expected();
  const std::string_view name = text.substr(0, colon);
  const std::string beatText(text.substr(colon + 1));
  char* endOfBeats = nullptr;
  beats = std::strtod(beatText.c_str(), &endOfBeats);
  // The range test is negated so that "nan", which strtod accepts, fails too. Text left over after
  // the number, as in "1x", is caught by the end pointer.
  if (beatText.empty() || *endOfBeats != '\0' || !(beats > 0 && beats <= 64)) {
    problem = "the beats of \"" + std::string(text) + "\" must be a number above 0 and at most 64";
    return false;
  }
  if (name == "-") {
    frequency = 0;
    return true;
  }
  // Semitones above C, indexed from A, since an octave number changes at C and not at A.
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name[0] < 'A' || name[0] > 'G') return expected();
  int semitone = kSemitones[name[0] - 'A'];
  size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
    // May step outside 0 to 11, which the sum below carries into the next octave: Cb4 becomes 59,
    // the same as B3.
    semitone += name[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one character must remain, the octave digit; checking the length first keeps the read
  // of name[at] inside the text.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return expected();
  const int octave = name[at] - '0';
  // MIDI numbering, where A4 is 12 * 5 + 9 = 69 and sounds at 440 Hz; each step of 12 doubles the
  // frequency.
  const int midi = 12 * (octave + 1) + semitone;
  frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// False for NaN, so a value that is not a number is reported like one out of range.
bool InRange(double value, double lo, double hi) { return value >= lo && value <= hi; }

}  // namespace

// Takes ready samples, interleaved when stereo, and returns null with the reason in `error`, if
// given, when they do not fit the limits. Such a clip has no layers or tracks, so it must not go
// through OnEnable, which would clear its samples.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples, std::string* error) {
  const auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
    if (error) *error = "audio clip \"" + name + "\": " + std::move(why);
    return nullptr;
  };
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    return fail("sample rate " + std::to_string(sampleRate) + " is outside " + std::to_string(kMinSampleRate) +
                " to " + std::to_string(kMaxSampleRate));
  }
  // Comes before the remainder and the divisions below, which need a channel count other than
  // zero.
  if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels: only mono and stereo play");
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    return fail(std::to_string(samples.size()) + " samples do not divide into " + std::to_string(channels) + " channels");
  }
  if (static_cast<double>(samples.size()) / channels / sampleRate > kMaxLengthSeconds) {
    return fail("longer than " + Number(kMaxLengthSeconds) + " seconds");
  }
  for (float& s : samples) {
    // Must come before the clamp, which would let NaN through.
    if (!std::isfinite(s)) return fail("holds a sample that is not a finite number");
    s = std::clamp(s, -1.0f, 1.0f);
  }
  auto clip = std::make_shared<AudioClip>();
  // `name` is moved from only after the last check, because `fail` puts it in the message.
  clip->SetAssetName(std::move(name));
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  clip->samples_ = std::move(samples);
  return clip;
}

void AudioClip::OnEnable() {
  samples_.clear();
  ClearProblems();
  const auto problem = [&](const std::string& where, const std::string& what) { ReportProblem(where, what); };

  if (sampleRate_ < kMinSampleRate || sampleRate_ > kMaxSampleRate) {
    problem("sampleRate", "expected " + std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) +
                              ", got " + std::to_string(sampleRate_));
  }
  if (channels_ != 1 && channels_ != 2) problem("channels", "expected 1 or 2, got " + std::to_string(channels_));
  if (!InRange(tempo_, 1, 600)) problem("tempo", "expected 1 to 600 beats a minute, got " + Number(tempo_));
  if (!InRange(length_, 0, kMaxLengthSeconds)) {
    problem("length", "expected 0 (until the last sound ends) up to " + Number(kMaxLengthSeconds) + " seconds, got " +
                          Number(length_));
  }
  if (layers_.size() > kMaxLayers) {
    problem("layers", "at most " + std::to_string(kMaxLayers) + " layers, got " + std::to_string(layers_.size()));
  }
  if (tracks_.size() > kMaxTracks) {
    problem("tracks", "at most " + std::to_string(kMaxTracks) + " tracks, got " + std::to_string(tracks_.size()));
  }
  if (layers_.empty() && tracks_.empty()) problem("layers", "a sound needs at least one layer or track");
  // Stops before the per-sound checks, which divide by the tempo and take their limits from the
  // sample rate.
  if (!problems().empty()) return Report();

  const double maxFrequency = sampleRate_ / 2.0;
  std::vector<Tone> tones;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const ToneLayer& l = layers_[i];
    const std::string at = "layers[" + std::to_string(i) + "].";
    // A wave sampled at a given rate can hold frequencies only up to half of it. Noise has no such
    // pitch: at the full rate it simply takes a new value on each frame.
    const double noiseLimit = l.wave == Waveform::Noise ? sampleRate_ : maxFrequency;
    if (!InRange(l.frequency, 1, noiseLimit)) {
      problem(at + "frequency", "expected 1 to " + Number(noiseLimit) + " Hz, got " + Number(l.frequency));
    }
    if (!InRange(l.frequencyEnd, 0, noiseLimit)) {
      problem(at + "frequencyEnd", "expected 0 (no sweep) to " + Number(noiseLimit) + " Hz, got " + Number(l.frequencyEnd));
    }
    if (!InRange(l.start, 0, kMaxLengthSeconds)) {
      problem(at + "start", "expected 0 to " + Number(kMaxLengthSeconds) + " seconds, got " + Number(l.start));
    }
    if (!(l.duration > 0 && l.start + l.duration <= kMaxLengthSeconds)) {
      problem(at + "duration", "expected above 0 seconds, ending by " + Number(kMaxLengthSeconds) + ", got " +
                                   Number(l.duration));
    }
    if (!InRange(l.attack, 0, kMaxLengthSeconds)) problem(at + "attack", "expected 0 or more seconds, got " + Number(l.attack));
    if (!InRange(l.decay, 0, kMaxLengthSeconds)) problem(at + "decay", "expected 0 or more seconds, got " + Number(l.decay));
    if (!InRange(l.volume, 0, 1)) problem(at + "volume", "expected 0 to 1, got " + Number(l.volume));
    // Added even if the layer has a problem, since the check after the tracks returns before any
    // tone is mixed.
    tones.push_back({l.wave, l.frequency, l.frequencyEnd > 0 ? l.frequencyEnd : l.frequency, l.start, l.duration,
                     l.attack, l.decay, l.volume});
  }
  const double secondsPerBeat = 60.0 / tempo_;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    const NoteTrack& track = tracks_[t];
    const std::string at = "tracks[" + std::to_string(t) + "].";
    if (!InRange(track.volume, 0, 1)) problem(at + "volume", "expected 0 to 1, got " + Number(track.volume));
    if (!InRange(track.attack, 0, kMaxLengthSeconds)) problem(at + "attack", "expected 0 or more seconds, got " + Number(track.attack));
    if (!InRange(track.decay, 0, kMaxLengthSeconds)) problem(at + "decay", "expected 0 or more seconds, got " + Number(track.decay));
    if (track.notes.size() > kMaxNotesPerTrack) {
      problem(at + "notes", "at most " + std::to_string(kMaxNotesPerTrack) + " notes, got " + std::to_string(track.notes.size()));
      continue;
    }
    // Seconds into the track. Notes play one after another, each starting where the last one
    // ended.
    double when = 0;
    for (size_t n = 0; n < track.notes.size(); ++n) {
      double frequency = 0, beats = 0;
      std::string why;
      if (!ParseNote(track.notes[n], frequency, beats, why)) {
        problem(at + "notes[" + std::to_string(n) + "]", why);
        continue;
      }
      // At tempo 120 a beat lasts 0.5 seconds, so 1.5 beats last 0.75.
      const double duration = beats * secondsPerBeat;
      if (frequency > maxFrequency) {
        problem(at + "notes[" + std::to_string(n) + "]", "\"" + track.notes[n] + "\" is above half the sample rate");
      } else if (frequency > 0) {
        tones.push_back({track.wave, frequency, frequency, when, duration, track.attack, track.decay, track.volume});
      }
      // Rests add no tone but still move the time on. A rest at the end of a track therefore does
      // not lengthen a clip whose length is left at 0.
      when += duration;
      if (when > kMaxLengthSeconds) {
        // Leaves the track at the first note that runs over, so the overrun is reported once and
        // not for every later note.
        problem(at + "notes", "the track runs past " + Number(kMaxLengthSeconds) + " seconds");
        break;
      }
    }
  }
  if (!problems().empty()) return Report();

  double end = 0;
  for (const Tone& tone : tones) end = std::max(end, tone.start + tone.duration);
  const double length = length_ > 0 ? length_ : end;
  // Refuses a clip of no frames. A track of rests with a length set does pass, and gives that much
  // silence.
  if (std::llround(length * sampleRate_) == 0) {
    problem(layers_.empty() ? "tracks" : "layers", "nothing sounds: every note is a rest and no length is set");
    return Report();
  }
  // Adds up the audible part of each tone, overlaps included, and so limits the work of mixing,
  // which visits every frame of every tone. Three layers of 2 seconds from the start of a 1.5
  // second clip count as 4.5 seconds.
  double sounding = 0;
  for (const Tone& tone : tones) sounding += std::max(0.0, std::min(tone.start + tone.duration, length) - tone.start);
  if (sounding > kMaxSoundingSeconds) {
    problem(layers_.empty() ? "tracks" : "layers", "the layers and notes sound for " + Number(sounding) +
                                                       " seconds in all, more than " + Number(kMaxSoundingSeconds));
    return Report();
  }
  const size_t frames = static_cast<size_t>(std::llround(length * sampleRate_));
  std::vector<float> mono;
  const std::string input = KeptSoundInput(tones, sampleRate_, frames, seed_);
  if (!ReadKeptSound(input, frames, mono)) {
    mono.assign(frames, 0.0f);
    // Seeded anew for each mix, so the result depends on nothing outside the kept input.
    NoiseSource noise(static_cast<uint32_t>(seed_));
    for (const Tone& tone : tones) MixTone(tone, sampleRate_, noise, mono);
    // Clamped once, after all tones are in, so a sum that passes 1 for a moment can be brought
    // back by a later tone. The sound is kept after this step and needs no clamping when read
    // back.
    for (float& s : mono) s = std::clamp(s, -1.0f, 1.0f);
    if (KeepingResults()) KeepResult(kKeptSounds, input, std::string(reinterpret_cast<const char*>(mono.data()), mono.size() * sizeof(float)));
  }
  if (channels_ == 1) {
    samples_ = std::move(mono);
  } else {
    samples_.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) samples_[2 * i] = samples_[2 * i + 1] = mono[i];
  }
}

// Ends a failed OnEnable; each problem was already recorded where it was found.
void AudioClip::Report() {
  // The loader reports the problems; the clip stays empty rather than half made.
  samples_.clear();
}

}  // namespace engine
