/*
 * Polls named buttons and axes on each Update and passes the answers to the LocalPlayer found in
 * Awake: axes are written to its input fields, buttons become start and stop attempts on its
 * activities. A held control such as run or attack repeats its attempt each frame, so a refused
 * start can still go through once its conditions allow it. The cursor flag set at the top of the
 * pass decides whether the look queries answer.
 */
#include "framework/input/player_input.h"

#include <cmath>

#include "engine/core/world.h"
#include "framework/input/input_names.h"
#include "framework/player/local_player.h"

namespace fw {

void PlayerInput::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("mouseLookSensitivity", mouseLookSensitivity, engine::Range(0, 100));
  v("mouseLookAcceleration", mouseLookAcceleration);
  v("mouseLookAccelerationThreshold", mouseLookAccelerationThreshold, engine::Range(0, 100));
  v("mouseLookInvert", mouseLookInvert);
  v("mouseCursorBlocksMouseLook", mouseCursorBlocksMouseLook);
  v("allowGameplayInput", allowGameplayInput);
  v.State("mouseCursorLocked", mouseCursorLocked);
  v.State("mouseLookLastFrame", mouseLookLastFrame);
  v.State("mouseLookScaledMove", mouseLookScaledMove);
  v.State("mouseLookResult", mouseLookResult);
  v.State("mouseLookRawMove", mouseLookRawMove);
}

void PlayerInput::Awake() { player_ = GetComponentInParent<LocalPlayer>(); }

LocalPlayer* PlayerInput::player() const { return player_.get(); }

void PlayerInput::Update() {
  // The steps use player_ without checking it, so this test has to come before them.
  if (!player_) return;
  // The lock is worked out before the pause button is read, so a pause pressed now reaches
  // mouseCursorLocked on the next pass.
  UpdateCursorLock();
  InputPause();
  if (!allowGameplayInput) {
    // The input fields hold their last value until written, so without this the controller would
    // go on reading the old movement. Activities already running are left alone.
    player_->moveInput = {0, 0};
    player_->climbInput = 0;
    return;
  }
  InputInteract();
  if (player_->isDead()) return;
  InputMove();
  InputClimb();
  InputRun();
  InputJump();
  InputCrouch();
  InputZoom();
  InputAttack();
  InputReload();
  InputSetWeapon();
}

// --- queries: the base has no devices ----------------------------------------------------------

bool PlayerInput::GetButton(std::string_view) const { return false; }
bool PlayerInput::GetButtonDown(std::string_view) const { return false; }
bool PlayerInput::GetButtonUp(std::string_view) const { return false; }
float PlayerInput::GetAxisRaw(std::string_view) const { return 0; }

bool PlayerInput::LookBlocked() const { return mouseCursorBlocksMouseLook && !mouseCursorLocked; }

engine::Vector2 PlayerInput::GetMouseLook() {
  // Returns before the cache is touched, so a call later in the same frame still works out a
  // result if look is unblocked by then.
  if (LookBlocked()) return {0, 0};
  const engine::Time& time = world()->time();
  const int frame = static_cast<int>(time.frameCount());
  if (mouseLookLastFrame == frame) return mouseLookResult;
  mouseLookLastFrame = frame;
  const engine::Vector2 move(GetAxisRaw(input::kLookX) * time.timeScale(), GetAxisRaw(input::kLookY) * time.timeScale());
  mouseLookScaledMove = move;
  float acceleration = 0;
  // Frame time in sixtieths of a second, which keeps the threshold independent of the frame rate.
  // At 1/30 s it is 2, so a move of (3, 4), length 5, has speed 2.5. Over a threshold of 0.4 that
  // whole speed is added to a sensitivity of 5, and the look becomes (22.5, -30). A zero frame
  // time skips the division.
  const float frameLength = time.deltaTime() * 60;
  if (mouseLookAcceleration && frameLength > 0) {
    const float speed = std::sqrt(move.x * move.x + move.y * move.y) / frameLength;
    if (speed > mouseLookAccelerationThreshold) acceleration = speed;
  }
  engine::Vector2 look(move.x * (mouseLookSensitivity.x + acceleration), move.y * (mouseLookSensitivity.y + acceleration));
  if (!mouseLookInvert) look.y = -look.y;
  mouseLookResult = look;
  return look;
}

engine::Vector2 PlayerInput::GetMouseLookRaw() {
  if (LookBlocked()) return {0, 0};
  mouseLookRawMove = {GetAxisRaw(input::kLookX), GetAxisRaw(input::kLookY)};
  return mouseLookRawMove;
}

// --- the steps ---------------------------------------------------------------------------------

void PlayerInput::UpdateCursorLock() { mouseCursorLocked = allowGameplayInput && !player_->paused(); }

void PlayerInput::InputPause() {
  // Reads the press, not the hold, since a held button would flip the pause on every frame.
  if (GetButtonDown(input::kPause)) player_->SetPaused(!player_->paused());
}

void PlayerInput::InputInteract() {
  if (GetButtonDown(input::kInteract)) {
    player_->interact.TryStart(true);
  } else {
    // Runs on every frame without a fresh press, so holding the button does not keep the
    // interaction going.
    player_->interact.TryStop(true);
  }
}

void PlayerInput::InputMove() { player_->moveInput = {GetAxisRaw(input::kHorizontal), GetAxisRaw(input::kVertical)}; }

void PlayerInput::InputClimb() { player_->climbInput = GetAxisRaw(input::kVertical); }

void PlayerInput::InputRun() {
  if (GetButton(input::kRun)) {
    player_->run.TryStart(true);
  } else {
    player_->run.TryStop(true);
  }
}

void PlayerInput::InputJump() {
  if (GetButton(input::kJump)) {
    player_->jump.TryStart(true);
  } else {
    // Unlike the other releases this asks no stop condition, and it leaves fromPlayerInput as the
    // start set it.
    player_->jump.Stop();
  }
}

void PlayerInput::InputCrouch() {
  if (GetButton(input::kCrouch)) {
    player_->crouch.TryStart(true);
  } else {
    player_->crouch.TryStop(true);
  }
}

void PlayerInput::InputZoom() {
  if (GetButton(input::kZoom)) {
    player_->zoom.TryStart(true);
  } else {
    player_->zoom.TryStop(true);
  }
}

void PlayerInput::InputAttack() {
  if (GetButton(input::kAttack)) {
    player_->attack.TryStart(true);
  } else {
    player_->attack.TryStop(true);
  }
}

void PlayerInput::InputReload() {
  if (GetButtonDown(input::kReload)) player_->reload.TryStart(true);
}

void PlayerInput::InputSetWeapon() {
  if (GetButtonDown(input::kPreviousWeapon)) player_->TrySetPrevWeapon(true);
  if (GetButtonDown(input::kNextWeapon)) player_->TrySetNextWeapon(true);
  // Index 0 means no weapon, so clearing is a weapon change like any other and can be refused by
  // the same start conditions.
  if (GetButtonDown(input::kClearWeapon)) player_->setWeapon.TryStart(true, 0);
}

}  // namespace fw
