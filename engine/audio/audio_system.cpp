/*
 * Keeps the clocks of a world's playing sounds and turns them once a frame into a list of voices
 * for the output. FrameStep moves the clocks on and drops point sounds that have run out;
 * LateFrameStep then places what is left around the active listener, works out the gains and hands
 * voices_ to output_ with Sync. Sources and listeners put themselves in and out of the lists
 * through the Add and Remove methods. Both steps compact the source list before walking it, since
 * removal leaves a null behind.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/loopback_output.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Sounds played at a point fade as a default source does.
constexpr float kPointMinDistance = 1;
constexpr float kPointMaxDistance = 500;
}  // namespace

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* audio = world.system<AudioSystem>()) return *audio;
  return *world.AddSystem(std::make_unique<AudioSystem>(world));
}

AudioSystem::AudioSystem(World& world) : world_(world), output_(MakeSilentOutput()) {}

AudioSystem::~AudioSystem() = default;

uint64_t AudioSystem::NewVoiceId() {
  // One counter serves all worlds, so two voices never share an id. The first id given is 1, which
  // leaves 0 for a voice that has none yet.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

double AudioSystem::EffectivePitch(float pitch) {
  if (!(pitch > 0)) return 0;  // negative and not-a-number hold the sound too
  return std::min(static_cast<double>(pitch), 16.0);
}

float AudioSystem::DistanceGain(float distance, float minDistance, float maxDistance) {
  // The floor of 0.0001 keeps the division below from dividing by zero, and hi is never under lo,
  // as std::clamp requires. With the range 1 to 500, distance 4 gives 1/4 = 0.25, distance 0.5
  // gives 1, and distance 1000 is held at 1/500 = 0.002.
  const float lo = std::isfinite(minDistance) ? std::max(minDistance, 1e-4f) : 1.0f;
  const float hi = std::isfinite(maxDistance) ? std::max(maxDistance, lo) : lo;
  const float d = std::isfinite(distance) ? std::clamp(distance, lo, hi) : hi;
  return lo / d;
}

void AudioSystem::SetMasterVolume(float volume) {
  // std::clamp would let a not-a-number through, so it is caught first; an infinite volume also
  // ends up as 0, not 1.
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSystem::PlayClipAtPoint(const AssetRef<AudioClip>& clip, Vector3 position, float volume) {
  if (!clip || clip->frameCount() == 0) return;
  PointVoice voice;
  voice.clip = std::static_pointer_cast<const AudioClip>(clip.asset());
  voice.position = position;
  voice.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  voice.id = NewVoiceId();
  voice.startFrame = world_.time().frameCount();
  pointVoices_.push_back(std::move(voice));
}

bool AudioSystem::UseLoopback(int sampleRate, std::string* error) {
  std::string why;
  std::unique_ptr<AudioOutput> output = MakeLoopbackOutput(sampleRate, why);
  if (!output) {
    if (error) *error = why;
    return false;
  }
  output_ = std::move(output);
  // Hands over the last frame's voices at once, so the new output need not wait for the next
  // LateFrameStep to have something to mix.
  output_->Sync(voices_, masterVolume_, masterPaused_);
  return true;
}

void AudioSystem::UseSilent() { output_ = MakeSilentOutput(output_->sampleRate()); }

void AudioSystem::AddSource(AudioSource& source) {
  // The slot is believed only if it points back at this source, so adding twice lists it once.
  // After a removal the slot is SIZE_MAX, which fails the range test, and the source joins at the
  // end.
  if (source.systemSlot_ < sources_.size() && sources_[source.systemSlot_] == &source) return;
  source.systemSlot_ = sources_.size();
  sources_.push_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source) {
  if (source.systemSlot_ < sources_.size() && sources_[source.systemSlot_] == &source) {
    sources_[source.systemSlot_] = nullptr;
    ++removedSources_;
  }
  source.systemSlot_ = SIZE_MAX;
}

void AudioSystem::CompactSources() {
  if (removedSources_ == 0) return;
  std::erase(sources_, nullptr);
  // Erasing shifts later sources down, so their slots are written again: in [A, null, C], C moves
  // from slot 2 to 1. A stale slot would make RemoveSource miss its source and leave a dangling
  // pointer.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->systemSlot_ = i;
  removedSources_ = 0;
}

void AudioSystem::AddListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::FrameStep(float /*dt*/) {
  // Sound runs in real time: a game paused through the time scale keeps its music going.
  if (masterPaused_) return;
  const double seconds = world_.time().unscaledDeltaTime();
  const uint64_t frame = world_.time().frameCount();
  CompactSources();
  for (AudioSource* source : sources_) {
    if (source) source->Advance(seconds, frame);
  }
  for (PointVoice& voice : pointVoices_) {
    // A sound asked for in this very frame stays at 0, so its start is not skipped by time that
    // passed before it was asked for.
    if (voice.startFrame < frame) voice.time += seconds;
  }
  std::erase_if(pointVoices_, [](const PointVoice& v) { return v.time >= v.clip->preciseLength(); });
}

void AudioSystem::LateFrameStep() {
  Vector3 earPosition{0, 0, 0};
  Quaternion earRotation = math::kIdentity;
  if (AudioListener* ear = activeListener()) {
    earPosition = ear->transform().position();
    earRotation = ear->transform().rotation();
  }
  // The inverse turns a world offset into the listener's own axes, which is what
  // VoiceState::direction holds.
  const Quaternion toEar = glm::inverse(earRotation);
  const auto place = [&](Vector3 where, float blend, float minDistance, float maxDistance, VoiceState& v) {
    blend = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
    if (blend <= 0) return 1.0f;
    const Vector3 offset = where - earPosition;
    v.spatial = true;
    v.direction = toEar * offset;
    const float fade = DistanceGain(math::Magnitude(offset), minDistance, maxDistance);
    // Mixes full volume with the faded one: blend 0.5 at a fade of 0.25 gives 0.5 + 0.125 = 0.625.
    return 1 - blend + blend * fade;
  };

  voices_.clear();
  CompactSources();
  for (AudioSource* source : sources_) {
    if (!source || (!source->playing_ && source->oneShots_.empty())) continue;
    const float pitch = static_cast<float>(EffectivePitch(source->pitch));
    // A muted source still yields a voice, with gain 0. Leaving it out would make the output stop
    // it.
    const float volume = source->mute || !std::isfinite(source->volume) ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f);
    VoiceState shared;
    shared.pitch = pitch;
    shared.paused = source->paused_ || pitch <= 0;
    const float placed = place(source->transform().position(), source->spatialBlend, source->minDistance,
                               source->maxDistance, shared);
    if (source->playing_) {
      VoiceState v = shared;
      v.id = source->voiceId_;
      v.clip = std::static_pointer_cast<const AudioClip>(source->clip_.asset());
      v.position = source->position_;
      v.loop = source->loop;
      v.gain = volume * placed;
      voices_.push_back(std::move(v));
    }
    for (const AudioSource::OneShot& shot : source->oneShots_) {
      VoiceState v = shared;
      v.id = shot.voiceId;
      v.clip = shot.clip;
      v.position = shot.position;
      // The cap comes before the fade: volume 0.8 at scale 2 is held to 1 and then fades, so a
      // large scale cannot cancel distance.
      v.gain = std::min(volume * shot.volumeScale, 1.0f) * placed;
      voices_.push_back(std::move(v));
    }
  }
  for (const PointVoice& point : pointVoices_) {
    VoiceState v;
    v.id = point.id;
    v.clip = point.clip;
    v.position = point.time;
    v.gain = point.volume * place(point.position, 1, kPointMinDistance, kPointMaxDistance, v);
    voices_.push_back(std::move(v));
  }
  output_->Sync(voices_, masterVolume_, masterPaused_);
}

}  // namespace engine
