#pragma once

// The base of every on-screen control of the rig: a widget placed in content (it needs a UIRect
// under a Canvas) that takes a finger when touched, follows it and lets go when it lifts. Each
// control tracks its own finger, so a thumb on the joystick and another on the fire button work
// together. A control may be bound to a switch of the rig, which shows and hides it.
//
// As a widget it also answers the engine's UI click (a desktop mouse click): a press and a release
// in one go.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rig {

class Controls;

class TouchControl : public engine::Selectable {
  UC_ABSTRACT_COMPONENT(TouchControl, engine::Selectable)

public:
  static constexpr int kNoFinger = -1;

  void Fields(engine::FieldVisitor& v) override;

  // The rig switch that shows and hides this control; "" for none.
  std::string switchName;
  // Seconds of real time a show or hide fades over (0: at once).
  float fadeTime = 0.15f;
  // Meant for fingers only: hidden with the rig's touch-only controls (controls.h).
  bool touchOnly = true;

  // Hidden because the player plays without a touch screen.
  bool hiddenWithoutTouch() const;

  int finger() const { return finger_; }
  bool holdsFinger() const { return finger_ != kNoFinger; }

  // From the finger input: a finger came down on this control (false when it cannot take one: it
  // holds another, or is not interactable), moved, or lifted, on a screen of `screenSize`.
  bool TakeFinger(int finger, engine::Vector2 point, const engine::ScreenRect& rect, engine::Vector2 screenSize);
  void MoveFinger(engine::Vector2 point, const engine::ScreenRect& rect, engine::Vector2 screenSize);
  void LiftFinger(engine::Vector2 point, const engine::ScreenRect& rect);
  void OnPointerClick(engine::Vector2 point, const engine::ScreenRect& rect) override;

  // From the rig's switches. Hiding fades the control's pictures out, then deactivates its object
  // (its pictures back as they were); showing activates it and fades them in.
  void ShowBySwitch(bool shown, bool skipAnimation);
  bool shownBySwitch() const { return switchState_ != kHidden; }
  // Advances a running fade by `seconds` of real time; false once it has finished.
  bool StepFade(float seconds);
  bool fading() const { return fade_ != fadeTarget_; }

  void Awake() override;
  void OnDisable() override;

protected:
  // What the control does with its finger. `rect` is the control's own rect on the screen.
  virtual void OnFingerDown(engine::Vector2 /*point*/, const engine::ScreenRect& /*rect*/) {}
  virtual void OnFingerMoved(engine::Vector2 /*point*/, const engine::ScreenRect& /*rect*/) {}
  // The finger lifted, or the control was disabled or hidden while holding it.
  virtual void OnFingerUp() {}
  // A click with no finger: by default a press and a release.
  virtual void OnClicked(engine::Vector2 point, const engine::ScreenRect& rect);

  // The rig of the control's world; none for a template.
  Controls* controls() const;
  // The size of the screen the held finger last touched, which decides the control's placement.
  engine::Vector2 screenSize() const { return screenSize_; }

private:
  void LetGo();
  void ApplyFade();
  void Settle();

  enum : int { kNotSwitchedYet = -1, kHidden = 0, kShown = 1 };

  int finger_ = kNoFinger;
  engine::Vector2 screenSize_{0, 0};
  int switchState_ = kNotSwitchedYet;
  float fade_ = 1;        // 1 fully shown, 0 fully hidden
  float fadeTarget_ = 1;
  // The alpha each picture of the control has when fully shown, taken when a fade starts.
  std::vector<std::pair<engine::Ref<engine::Graphic>, float>> restAlpha_;
};

}  // namespace rig
