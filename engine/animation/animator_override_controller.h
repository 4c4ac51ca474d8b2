#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace engine {

// One replacement of an override controller: the clip of one `state` of the base, or every use
// of the clip named `original` by the base's states. Exactly one of the two is given.
struct AnimatorClipOverride {
  static constexpr const char* kTypeName = "AnimatorClipOverride";
  std::string state;
  std::string original;
  AssetRef<AnimationClip> clip;
  void Fields(FieldVisitor& v) {
    v("state", state);
    v("original", original);
    v("clip", clip);
  }
};

// A controller that builds on another (`controller`): the base's parameters, states, transitions
// and default state, with some clips replaced and some states left out. Many kinds of creature
// share one set of states this way and name only the clips that make each one its own. Once
// loaded it is a controller like any other, so an animator plays either.
//
// Replacements by clip name are made first, then those by state, so a state's own replacement wins
// over its clip's whatever their order in `clips`.
class AnimatorOverrideController final : public AnimatorController {
  UC_ASSET(AnimatorOverrideController, AnimatorController, "animation")

public:
  void Fields(FieldVisitor& v) override;
  // Derives the states from the base and reports every replacement or left-out state that names
  // nothing of the base, with the nearest name.
  void OnEnable() override;

  AssetRef<AnimatorController> controller;
  std::vector<AnimatorClipOverride> clips;
  std::vector<std::string> withoutStates;

private:
  void LeaveOutStates(const AnimatorController& base);
  void ReplaceClips();
};

}  // namespace engine
