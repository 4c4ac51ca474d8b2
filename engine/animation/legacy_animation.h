#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

// A clip held by a legacy animation under a name, with its playback state.
struct LegacyClipState {
  static constexpr const char* kTypeName = "LegacyClipState";
  std::string name;
  AssetRef<AnimationClip> clip;
  float speed = 1;
  // Run-time: where the clip is and whether it plays.
  float time = 0;
  bool playing = false;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed, Range(0, 100));
    v.State("time", time);
    v.State("playing", playing);
  }
};

// The older, controller-less way to animate: clips by name, one played at a time, each with its own
// playback speed (a weapon's fire animation sped up by a power-up).
class LegacyAnimation final : public Component {
  UC_COMPONENT(LegacyAnimation, Component)

public:
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  std::vector<LegacyClipState> clips;
  std::string defaultClip;
  bool playAutomatically = false;

  // Plays the clip from its start, stopping any other. False when there is no clip of that name.
  bool Play(std::string_view name);
  bool Play() { return Play(defaultClip); }
  void Stop();
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // The named clip's state (its speed can be set there), or null.
  LegacyClipState* state(std::string_view name);
  const LegacyClipState* state(std::string_view name) const;
  // Sets a clip's playback speed; false when there is no clip of that name.
  bool SetSpeed(std::string_view name, float speed);

  void Step(float dt);
  // Engine use: where the animation system lists this one, so registering it takes no search.
  size_t systemSlot = SIZE_MAX;

private:
  struct Cursor {
    ClipCursor cursor;
    std::string name;
  };
  Cursor current_;
  uint64_t plays_ = 0;
};

}  // namespace engine
