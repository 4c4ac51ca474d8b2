#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays one of a set of clips with a little pitch variety, so repeated hits do not sound alike.
// The pitch follows the game's time scale: a paused game plays at pitch 0.
class AudioUtility {
public:
  static void PlayRandomSound(engine::AudioSource* source, const std::vector<engine::AssetRef<engine::AudioClip>>* clips,
                              engine::Vector2 pitchRange);
  static void PlayRandomSound(engine::AudioSource* source, const std::vector<engine::AssetRef<engine::AudioClip>>* clips);
};

}  // namespace game
