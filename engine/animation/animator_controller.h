#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

UC_ENUM(AnimatorParameterType, Bool, Trigger)

struct AnimatorParameter {
  static constexpr const char* kTypeName = "AnimatorParameter";
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;  // for bools
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("type", type);
    v("defaultValue", defaultValue);
  }
};

// One state of the controller and the clip it plays.
// - A state with a `trigger` is entered whenever that trigger is set (from any state) and plays its
//   clip once; then it goes to `next`, or back to the resting state.
// - A state with a `bool` is where the controller rests while that bool is true (the first such
//   state in the list wins); its clip plays as the clip says (looping, or holding its last pose).
// - The resting state is the first held bool state, else the default state.
// - `holdAtEnd` keeps a finished one-shot on its last pose for good (a death), until a trigger
//   or a re-enable moves it on.
struct AnimatorState {
  static constexpr const char* kTypeName = "AnimatorState";
  std::string name;
  AssetRef<AnimationClip> clip;
  float speed = 1;
  std::string trigger;
  std::string boolParameter;
  std::string next;
  bool holdAtEnd = false;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed, Range(0, 100));
    v("trigger", trigger);
    v("bool", boolParameter);
    v("next", next);
    v("holdAtEnd", holdAtEnd);
  }
};

// Parameters and states shared by every animator that names it (content/animation/<name>.json).
// Enabling an animator enters `defaultState` (the first state when unset). An override controller
// (animator_override_controller.h) is one too, built on another with some of its clips replaced.
class AnimatorController : public Asset {
  UC_ASSET(AnimatorController, Asset, "animation")

public:
  void Fields(FieldVisitor& v) override;
  // Checks that every state's parameters, next state and clip exist.
  void OnEnable() override;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;

  // -1 when there is none of that name.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int defaultStateIndex() const;
};

}  // namespace engine
