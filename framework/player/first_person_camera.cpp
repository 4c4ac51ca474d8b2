/*
 * Turns look input into a stored pitch and yaw, then writes them to the transforms once per
 * LateUpdate. SetRotation is the one path that changes the angles after Awake, whether called from
 * here or by the player. ApplyRotation adds the sway on top without storing it.
 */
#include "framework/player/first_person_camera.h"

#include <cmath>

#include "engine/core/world.h"
#include "framework/input/player_input.h"
#include "framework/player/local_player.h"

namespace fw {

namespace {

// An angle in -180..180.
float Signed(float degrees) {
  // fmod keeps the sign, so the result lies within -360..360 and one correction is enough: 350
  // becomes -10, -190 becomes 170.
  float a = std::fmod(degrees, 360.0f);
  if (a >= 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

}  // namespace

void FirstPersonCamera::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("renderingFieldOfView", renderingFieldOfView, engine::Range(1, 179));
  v("shakeSpeed", shakeSpeed, engine::Range(0, 10));
  v("shakeAmplitude", shakeAmplitude, engine::Range(0, 90));
  v("pitchLimits", pitchLimits, engine::Range(-90, 90));
  v.State("pitch", pitch_);
  v.State("yaw", yaw_);
}

void FirstPersonCamera::Awake() {
  engineCamera_ = GetComponent<engine::Camera>();
  player_ = GetComponentInParent<LocalPlayer>();
  pitch_ = Signed(transform().localEulerAngles().x);
  // Starting from the root's own heading keeps the first LateUpdate from turning the player to yaw
  // 0.
  yaw_ = player_ ? player_->transform().eulerAngles().y : 0;
}

void FirstPersonCamera::LateUpdate() {
  PlayerInput* input = player_ ? player_->input() : nullptr;
  if (input && input->isActiveAndEnabled() && !player_->isDead()) {
    const engine::Vector2 look = input->GetMouseLook();
    SetRotation(pitch_ + look.y, yaw_ + look.x);
  } else {
    // Without look input the angles stay, but the sway still has to move on.
    ApplyRotation();
  }
  if (engineCamera_) engineCamera_->fieldOfView = renderingFieldOfView;
}

void FirstPersonCamera::SetRotation(float pitch, float yaw) {
  // The limits may be given in either order; std::clamp needs low before high.
  const float low = std::min(pitchLimits.x, pitchLimits.y), high = std::max(pitchLimits.x, pitchLimits.y);
  pitch_ = std::clamp(Signed(pitch), low, high);
  yaw_ = std::fmod(yaw, 360.0f);
  ApplyRotation();
}

void FirstPersonCamera::ApplyRotation() {
  engine::Vector3 sway{0, 0, 0};
  if (shakeSpeed > 0 && world()) {
    // Three slow waves of unrelated periods read as an unsteady hand.
    const float t = world()->time().time() * 2 * engine::math::kPi;
    // With amplitude 10 and speed 0.5 the sway reaches 5 degrees either way. It comes after the
    // clamp, so the view can pass the pitch limits by that much.
    sway = shakeAmplitude * shakeSpeed *
           engine::Vector3(std::sin(t * 0.9f), std::sin(t * 1.3f + 1.0f), std::sin(t * 0.7f + 2.0f));
  }
  if (player_ && &player_->transform() != &transform()) {
    player_->transform().SetRotation(engine::math::Euler(0, yaw_, 0));
    transform().SetLocalRotation(engine::math::Euler(pitch_ + sway.x, sway.y, sway.z));
  } else {
    transform().SetRotation(engine::math::Euler(pitch_ + sway.x, yaw_ + sway.y, sway.z));
  }
}

engine::Vector3 FirstPersonCamera::position() const { return transform().position(); }
engine::Vector3 FirstPersonCamera::forward() const { return transform().forward(); }

}  // namespace fw
