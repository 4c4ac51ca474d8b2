#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

struct AnimatorParameterValue {
  static constexpr const char* kTypeName = "AnimatorParameterValue";
  std::string name;
  bool value = false;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("value", value);
  }
};

// Plays an animator controller on its object: parameters set by the game pick the state, the
// state's clip poses the object's parts and calls its events on the object's behaviours. Advances
// by game time once a frame (after Update), so it stands still while the game is paused. Enabling
// it starts the default state.
class Animator final : public Component {
  UC_COMPONENT(Animator, Component)

public:
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void TakeStorageOf(Component& old) override;

  AssetRef<AnimatorController> controller;
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  // Jumps to a state now, its clip from the start.
  void Play(std::string_view stateName);

  // Empty before the animator has a controller and a state.
  const std::string& currentStateName() const { return currentState_; }
  bool IsInState(std::string_view name) const { return currentState_ == name; }
  // Seconds into the current state's clip, and that as a fraction of the clip's length (which
  // keeps counting up across loops: 2.5 is halfway through the third loop).
  float stateTime() const { return cursor_.time; }
  float normalizedTime() const;

  // One step of `dt` seconds of game time (the animation system calls it each frame).
  void Step(float dt);
  // Engine use: where the animation system lists this one, so registering it takes no search.
  size_t systemSlot = SIZE_MAX;

private:
  const AnimatorController* ctrl() const { return controller.get(); }
  const AnimatorState* state() const;
  AnimatorParameterValue* Find(std::string_view name, AnimatorParameterType type, const char* call);
  const AnimatorParameterValue* Find(std::string_view name, AnimatorParameterType type) const;
  void EnsureParameters();
  void Enter(int stateIndex);
  int RestingState() const;
  bool Held(const AnimatorState& s) const;

  std::string currentState_;
  std::vector<AnimatorParameterValue> values_;
  ClipCursor cursor_;
  bool finished_ = false;  // a one-shot reached its end and holds there
  uint64_t entered_ = 0;   // counts state changes, so a step notices one made by an event
};

}  // namespace engine
