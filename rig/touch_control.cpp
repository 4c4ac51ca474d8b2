/*
 * Tracks the one finger that holds an on-screen control and fades the control in and out by its
 * switch. A finger comes in through TakeFinger, is followed by MoveFinger and leaves through
 * LetGo, whether it lifts or the control is disabled; derived controls act in the hooks these
 * call. ShowBySwitch sets the target of a fade, StepFade brings it nearer, and Settle ends it by
 * restoring the pictures' alpha.
 */
#include "rig/touch_control.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "rig/controls.h"

namespace rig {

void TouchControl::Fields(engine::FieldVisitor& v) {
  Selectable::Fields(v);
  v("switchName", switchName);
  v("fadeTime", fadeTime, engine::Range(0, 10));
  v("touchOnly", touchOnly);
  v.State("finger", finger_);
  v.State("switchState", switchState_);
  v.State("fade", fade_);
  v.State("fadeTarget", fadeTarget_);
}

Controls* TouchControl::controls() const {
  engine::World* w = world();
  return w ? &Controls::Of(*w) : nullptr;
}

bool TouchControl::hiddenWithoutTouch() const {
  const engine::World* w = world();
  const Controls* rig = w ? Controls::Find(*w) : nullptr;
  return touchOnly && rig && !rig->touchOnlyControlsShown();
}

// Making the rig already registers the controls it finds, perhaps this one too; Register ignores a
// second entry.
void TouchControl::Awake() {
  if (Controls* rig = controls()) rig->Register(*this);
}

void TouchControl::OnDisable() { LetGo(); }

// --- fingers -----------------------------------------------------------------------------------

bool TouchControl::TakeFinger(int finger, engine::Vector2 point, const engine::ScreenRect& rect,
                              engine::Vector2 screenSize) {
  if (finger == kNoFinger || holdsFinger() || !IsInteractable()) return false;
  finger_ = finger;
  screenSize_ = screenSize;
  OnFingerDown(point, rect);
  return true;
}

void TouchControl::MoveFinger(engine::Vector2 point, const engine::ScreenRect& rect, engine::Vector2 screenSize) {
  if (!holdsFinger()) return;
  screenSize_ = screenSize;
  OnFingerMoved(point, rect);
}

void TouchControl::LiftFinger(engine::Vector2, const engine::ScreenRect&) { LetGo(); }

void TouchControl::LetGo() {
  if (!holdsFinger()) return;
  // Cleared before the hook, so OnFingerUp sees a control that no finger holds.
  finger_ = kNoFinger;
  OnFingerUp();
}

void TouchControl::OnPointerClick(engine::Vector2 point, const engine::ScreenRect& rect) {
  if (!holdsFinger() && IsInteractable()) OnClicked(point, rect);
}

void TouchControl::OnClicked(engine::Vector2 point, const engine::ScreenRect& rect) {
  OnFingerDown(point, rect);
  OnFingerUp();
}

// --- shown and hidden by a switch --------------------------------------------------------------

void TouchControl::ShowBySwitch(bool shown, bool skipAnimation) {
  // Only a change of the switch acts (the first one always does), so code that shows or hides the
  // control itself is not overruled every frame.
  const int wanted = shown ? kShown : kHidden;
  // Skipping the animation acts even on an unchanged switch while a fade is running, to finish it
  // at once.
  if (wanted == switchState_ && !(skipAnimation && fading())) return;
  switchState_ = wanted;
  // In the middle of a fade the alphas are already scaled: a picture of 0.8 at half fade shows
  // 0.4, which must not be remembered as its full look.
  if (!fading()) {
    // The pictures are at rest: remember how they look fully shown before a fade changes them.
    restAlpha_.clear();
    std::vector<engine::Graphic*> graphics;
    gameObject().GetComponentsInChildren<engine::Graphic>(graphics, true);
    for (engine::Graphic* g : graphics) restAlpha_.emplace_back(g, g->color.a);
  }
  const bool animate = !skipAnimation && fadeTime > 0;
  fadeTarget_ = shown ? 1.0f : 0.0f;
  // Only a sleeping control starts again from 0; one caught fading out is still active and turns
  // back from where it is.
  if (shown && !gameObject().activeSelf()) {
    fade_ = 0;
    gameObject().SetActive(true);
  }
  if (!animate) fade_ = fadeTarget_;
  fading() ? ApplyFade() : Settle();
}

bool TouchControl::StepFade(float seconds) {
  if (!fading()) return false;
  // With a fadeTime of 0.5, a frame of 0.1 seconds moves fade_ by 0.2; the clamp below stops it
  // exactly on the target.
  const float step = fadeTime > 0 ? seconds / fadeTime : 1.0f;
  fade_ = fadeTarget_ > fade_ ? std::min(fadeTarget_, fade_ + step) : std::max(fadeTarget_, fade_ - step);
  fading() ? ApplyFade() : Settle();
  return fading();
}

void TouchControl::ApplyFade() {
  for (auto& [graphic, alpha] : restAlpha_) {
    if (engine::Graphic* g = graphic.get()) g->color.a = alpha * fade_;
  }
}

void TouchControl::Settle() {
  // A hidden control keeps its pictures as they were; only its object sleeps.
  for (auto& [graphic, alpha] : restAlpha_) {
    if (engine::Graphic* g = graphic.get()) g->color.a = alpha;
  }
  if (switchState_ == kHidden) gameObject().SetActive(false);
}

}  // namespace rig
