#pragma once

// A sound player on a scene object. It plays its clip (once or looping) and any number of
// one-shots over it; with spatialBlend above 0 it is heard from its object's position, fading with
// distance from minDistance (full volume) to maxDistance (inverse-distance falloff, held beyond).
//
// The playback clock is the audio system's: it runs in real time (the frame's unscaled time) times
// the pitch, so a paused game (time scale 0) does not stop the music; only the master pause does.
// A position counts from the end of the frame in which Play or SetTime was asked.
//
// Playback rules, as the game's music code relies on them:
//   - setting the clip stops the source and forgets its position;
//   - Play starts at the position the source holds: 0 after a stop, a clip change or the clip's
//     natural end; where it was paused; or what SetTime set. Play on a playing source restarts it;
//   - SetTime on a playing source jumps there, so "set the clip, play it, then set the position"
//     and "set the position, then play" both resume where a track was left.
// A disabled source, or one on an inactive object, is stopped and cannot play; playOnAwake plays
// it each time it is enabled.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  UC_COMPONENT(AudioSource, Component)

public:
  float volume = 1;         // 0..1
  float pitch = 1;          // playback speed; 0 holds the sound in place
  bool loop = false;
  float spatialBlend = 0;   // 0 heard everywhere alike, 1 fully placed at the object
  float minDistance = 1;
  float maxDistance = 500;
  bool playOnAwake = true;
  bool mute = false;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  const AssetRef<AudioClip>& clip() const { return clip_; }
  void SetClip(AssetRef<AudioClip> clip);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever this source plays, at volume × volumeScale, without changing
  // the source's clip. Stop, Pause and disabling reach one-shots too.
  void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1);

  // The clip or a one-shot is sounding (paused sources are not; under the master pause they are).
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(position_); }
  // Clamped to the clip's length; 0 without a clip.
  void SetTime(float seconds);

private:
  friend class AudioSystem;
  // Where the audio system lists this source, so adding and removing it takes no search.
  size_t systemSlot_ = SIZE_MAX;

  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;
    float volumeScale = 1;
    uint64_t voiceId = 0;
    uint64_t startFrame = 0;
  };

  bool CanPlay() const;
  uint64_t CurrentFrame() const;
  // Moves the clocks on by `seconds` of real time in frame `frame`; ends what ran out.
  void Advance(double seconds, uint64_t frame);

  AssetRef<AudioClip> clip_;
  bool playing_ = false;
  bool paused_ = false;
  uint64_t startFrame_ = 0;  // the frame Play or SetTime was asked in: the clock starts after it
  double position_ = 0;
  uint64_t voiceId_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
