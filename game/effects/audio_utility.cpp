/*
 * Picks one clip at random and plays it as a one-shot, setting the source's pitch just before. A
 * missing source, list, world or clip, or an empty list, ends the call without a sound.
 */
#include "game/effects/audio_utility.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace game {

void AudioUtility::PlayRandomSound(engine::AudioSource* source,
                                   const std::vector<engine::AssetRef<engine::AudioClip>>* clips,
                                   engine::Vector2 pitchRange) {
  if (!source || !clips || clips->empty() || !source->world()) return;
  engine::World& world = *source->world();
  // The upper bound is excluded, so 3 clips give an index from 0 to 2.
  const engine::AssetRef<engine::AudioClip>& clip = (*clips)[static_cast<size_t>(world.random().Range(0, static_cast<int>(clips->size())))];
  if (!clip) return;
  const float timeScale = world.time().timeScale();
  // A range of (1, 1) skips the random draw. A range of (0.8, 1.2) at time scale 0.5 gives a pitch
  // between 0.4 and 0.6.
  source->pitch = engine::math::ApproximatelyEqual(pitchRange, engine::Vector2(1, 1))
                      ? timeScale
                      : world.random().Range(pitchRange.x, pitchRange.y) * timeScale;
  source->PlayOneShot(clip);
}

void AudioUtility::PlayRandomSound(engine::AudioSource* source,
                                   const std::vector<engine::AssetRef<engine::AudioClip>>* clips) {
  PlayRandomSound(source, clips, engine::Vector2(1, 1));
}

}  // namespace game
