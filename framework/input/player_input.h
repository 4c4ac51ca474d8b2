#pragma once

// The input base: the player's input component. Each frame (while it is enabled) its pass turns
// buttons and axes into the player's activities and input:
//
//   UpdateCursorLock, InputPause                      always
//   InputInteract                                     while allowGameplayInput
//   InputMove, InputClimb, InputRun, InputJump,       while allowGameplayInput and the player
//   InputCrouch, InputZoom, InputAttack,              is alive
//   InputReload, InputSetWeapon
//
// Every step and every query is virtual. The base has no devices of its own: its queries say that
// nothing is held and every axis is 0, and its steps read them by the touch rig's control names.
// A subclass answers the queries from wherever the input comes from, or replaces the steps.
// The camera asks GetMouseLook once per frame as it turns.

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace fw {

class LocalPlayer;

class PlayerInput : public engine::Behaviour {
  UC_COMPONENT(PlayerInput, engine::Behaviour)

public:
  engine::Vector2 mouseLookSensitivity{5, 5};  // per axis
  bool mouseLookAcceleration = false;
  float mouseLookAccelerationThreshold = 0.4f;
  bool mouseLookInvert = false;
  // While set, look is blocked whenever the cursor is not locked.
  bool mouseCursorBlocksMouseLook = true;
  bool mouseCursorLocked = false;  // set by UpdateCursorLock; the window locks the mouse while set
  bool allowGameplayInput = true;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // --- queries ---------------------------------------------------------------------------------
  virtual bool GetButton(std::string_view name) const;      // held
  virtual bool GetButtonDown(std::string_view name) const;  // pressed this frame
  virtual bool GetButtonUp(std::string_view name) const;    // released this frame
  virtual float GetAxisRaw(std::string_view name) const;

  // Look for this frame: the raw "Mouse X" and "Mouse Y" times the time scale, with sensitivity,
  // acceleration and inversion (y is negated unless inverted, so pushing up looks up). Worked out
  // once per frame; later calls in the frame return the same.
  virtual engine::Vector2 GetMouseLook();
  // The raw look axes, with nothing applied.
  virtual engine::Vector2 GetMouseLookRaw();

  LocalPlayer* player() const;

protected:
  // --- the steps of the pass -------------------------------------------------------------------
  virtual void UpdateCursorLock();
  virtual void InputPause();
  virtual void InputInteract();
  virtual void InputMove();
  virtual void InputClimb();
  virtual void InputRun();
  virtual void InputJump();
  virtual void InputCrouch();
  virtual void InputZoom();
  virtual void InputAttack();
  virtual void InputReload();
  virtual void InputSetWeapon();

  bool LookBlocked() const;

  // The per-frame look cache.
  int mouseLookLastFrame = -1;                 // frame of the last look computation (-1: none yet)
  engine::Vector2 mouseLookScaledMove{0, 0};   // the last time-scaled axis pair
  engine::Vector2 mouseLookResult{0, 0};       // the last look result
  engine::Vector2 mouseLookRawMove{0, 0};      // the last raw axis pair

private:
  engine::Ref<LocalPlayer> player_;
};

}  // namespace fw
