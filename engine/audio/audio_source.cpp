/*
 * Keeps the clocks of one main clip and a list of one-shots. Starting a sound gives it a new voice
 * id and records the current frame; Advance then moves it on by seconds times the effective pitch,
 * only in frames after the recorded one, and ends what has run out. The paused flag and the pitch
 * are shared by the main clip and the one-shots. Stop resets everything, and both SetClip and
 * OnDisable go through it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("clip", clip_);
  v("volume", volume, Range(0, 1));
  v("pitch", pitch, Range(0, 16));
  v("loop", loop);
  v("spatialBlend", spatialBlend, Range(0, 1));
  v("minDistance", minDistance, Range(0, 100000));
  v("maxDistance", maxDistance, Range(0, 1000000));
  v("playOnAwake", playOnAwake);
  v("mute", mute);
}

void AudioSource::OnEnable() {
  World* w = world();
  if (!w) return;
  AudioSystem::Of(*w).AddSource(*this);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (World* w = world()) {
    if (auto* audio = w->system<AudioSystem>()) audio->RemoveSource(*this);
  }
}

uint64_t AudioSource::CurrentFrame() const {
  World* w = world();
  return w ? w->time().frameCount() : 0;
}

bool AudioSource::CanPlay() const { return world() && isActiveAndEnabled(); }

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!CanPlay() || !clip_ || clip_->frameCount() == 0) return;
  if (playing_ && !paused_) position_ = 0;
  // SetTime may leave the position exactly at the end, where the sound would finish at once, so it
  // starts over.
  if (position_ >= clip_->preciseLength()) position_ = 0;
  playing_ = true;
  paused_ = false;
  voiceId_ = AudioSystem::NewVoiceId();
  startFrame_ = CurrentFrame();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
  voiceId_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Ignored when nothing plays, so the flag cannot linger and hold back a later one-shot.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The clock picks up after this frame, as after Play.
  startFrame_ = CurrentFrame();
  for (OneShot& shot : oneShots_) shot.startFrame = startFrame_;
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
  if (!CanPlay() || !clip || clip->frameCount() == 0) return;
  OneShot shot;
  // The one-shot shares ownership of its clip, so changing the source's clip does not affect it.
  shot.clip = std::static_pointer_cast<const AudioClip>(clip.asset());
  shot.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  shot.voiceId = AudioSystem::NewVoiceId();
  shot.startFrame = CurrentFrame();
  oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  const double length = clip_ ? clip_->preciseLength() : 0;
  position_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  if (playing_) {
    voiceId_ = AudioSystem::NewVoiceId();  // a jump: the output starts the voice afresh here
    startFrame_ = CurrentFrame();
  }
}

void AudioSource::Advance(double seconds, uint64_t frame) {
  if (paused_) return;
  const double rate = AudioSystem::EffectivePitch(pitch);
  if (playing_) {
    if (!clip_ || clip_->frameCount() == 0) {
      Stop();
      // Stop has emptied the one-shots too, so nothing is left to advance.
      return;
    }
    if (startFrame_ < frame) {
      const double length = clip_->preciseLength();
      position_ += seconds * rate;
      if (position_ >= length) {
        if (loop) {
          // Carries the overshoot into the next round: in a 2 second loop, 2.05 becomes 0.05. This
          // also copes with a step longer than the clip.
          position_ = std::fmod(position_, length);
        } else {
          playing_ = false;
          position_ = 0;
          voiceId_ = 0;
        }
      }
    }
  }
  for (OneShot& shot : oneShots_) {
    if (shot.startFrame < frame) shot.position += seconds * rate;
  }
  // One-shots ignore the loop flag and are dropped once they reach their clip's length.
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.position >= shot.clip->preciseLength(); });
}

}  // namespace engine
