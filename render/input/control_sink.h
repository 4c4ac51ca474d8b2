#pragma once

// Where the window's devices send what the player does: the rig's named controls, and its finger
// entry point for the on-screen controls. The devices know only this, so they are tested against
// a recording sink and played against the rig.

#include <string_view>

#include "engine/math/math.h"
#include "rig/control_names.h"

namespace render {

class ControlSink {
public:
  virtual ~ControlSink() = default;
  // An absolute axis (keys, a stick): the value stays until set again.
  virtual void SetAxis(std::string_view name, float value) = 0;
  // A relative axis (the mouse, a dragged finger): motion of one frame.
  virtual void AddAxisMotion(std::string_view name, float delta) = 0;
  virtual void PressButton(std::string_view name) = 0;
  virtual void ReleaseButton(std::string_view name) = 0;
  // Fingers over the on-screen controls, in the engine's screen points (origin bottom-left). True
  // from FingerDown when a control took the finger.
  virtual bool FingerDown(int finger, engine::Vector2 point, engine::Vector2 screenSize) = 0;
  virtual void FingerMoved(int finger, engine::Vector2 point, engine::Vector2 screenSize) = 0;
  virtual void FingerUp(int finger, engine::Vector2 point, engine::Vector2 screenSize) = 0;
};

// The names of the rig's controls the devices drive.
namespace control = ::rig::control;

}  // namespace render
