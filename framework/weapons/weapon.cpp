/*
 * Moves the weapon model with two damped springs, one for position and one for rotation, plus a
 * walking bob. States write the offsets, Refresh copies those into the rest pose, FixedUpdate
 * draws the springs towards it, and LateUpdate puts the result on the model. Code that changes an
 * offset directly must call Refresh, or the springs keep heading for the old pose.
 */
#include "framework/weapons/weapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "framework/player/local_player.h"
#include "framework/player/player_controller.h"

namespace fw {

void WeaponState::Fields(engine::FieldVisitor& v) {
  v("name", name);
  v("positionOffset", positionOffset, engine::Range(-10, 10));
  v("rotationOffset", rotationOffset, engine::Range(-360, 360));
}

void Weapon::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("positionOffset", positionOffset, engine::Range(-10, 10));
  v("rotationOffset", rotationOffset, engine::Range(-360, 360));
  v("positionSpringStiffness", positionSpringStiffness, engine::Range(0, 1));
  v("positionSpringDamping", positionSpringDamping, engine::Range(0, 1));
  v("rotationSpringStiffness", rotationSpringStiffness, engine::Range(0, 1));
  v("rotationSpringDamping", rotationSpringDamping, engine::Range(0, 1));
  v("bobAmplitude", bobAmplitude, engine::Range(-1, 1));
  v("bobRate", bobRate, engine::Range(0, 20));
  v("states", states);
  v("weaponModel", weaponModel);
  v.State("enabledStates", enabledStates_);
  v.State("springPosition", springPosition_);
  v.State("springRotation", springRotation_);
  v.State("positionVelocity", positionVelocity_);
  v.State("rotationVelocity", rotationVelocity_);
  v.State("bobPhase", bobPhase_);
}

void Weapon::Awake() {
  player_ = GetComponentInParent<LocalPlayer>();
  // ApplyStates falls back to these defaults, so they are taken once; a repeated Awake cannot
  // mistake a state's offsets for them.
  if (!defaultsTaken_) {
    defaultPositionOffset_ = positionOffset;
    defaultRotationOffset_ = rotationOffset;
    defaultsTaken_ = true;
  }
  Refresh();
  springPosition_ = restPosition_;
  springRotation_ = restRotation_;
}

void Weapon::OnEnable() {
  // Taken out: the model comes up from below into its rest pose.
  springPosition_ = restPosition_ + engine::Vector3(0, -0.2f, 0);
  positionVelocity_ = rotationVelocity_ = {0, 0, 0};
}

engine::Transform& Weapon::model() const { return weaponModel ? *weaponModel : transform(); }

void Weapon::AddForce(engine::Vector3 positionForce, engine::Vector3 rotationForce) {
  positionVelocity_ += positionForce;
  rotationVelocity_ += rotationForce;
}

void Weapon::SetState(std::string_view name, bool enabled) {
  auto held = std::find(enabledStates_.begin(), enabledStates_.end(), name);
  if (enabled && held == enabledStates_.end()) enabledStates_.emplace_back(name);
  if (!enabled && held != enabledStates_.end()) enabledStates_.erase(held);
  ApplyStates();
  Refresh();
}

bool Weapon::StateEnabled(std::string_view name) const {
  return std::find(enabledStates_.begin(), enabledStates_.end(), name) != enabledStates_.end();
}

// Offsets replace each other and never add up: of several enabled states, the last in the states
// list wins, whatever order they were switched on in.
void Weapon::ApplyStates() {
  positionOffset = defaultPositionOffset_;
  rotationOffset = defaultRotationOffset_;
  for (const WeaponState& state : states) {
    if (!StateEnabled(state.name)) continue;
    positionOffset = state.positionOffset;
    rotationOffset = state.rotationOffset;
  }
}

void Weapon::Refresh() {
  restPosition_ = positionOffset;
  restRotation_ = rotationOffset;
}

void Weapon::FixedUpdate() {
  // Stiffness and damping act per physics step, so a different step length changes the feel. Going
  // from 0 towards 1 with stiffness 0.2 and damping 0.5, the position reaches 0.1, then 0.24.
  positionVelocity_ += (restPosition_ - springPosition_) * positionSpringStiffness;
  positionVelocity_ *= 1 - positionSpringDamping;
  springPosition_ += positionVelocity_;
  rotationVelocity_ += (restRotation_ - springRotation_) * rotationSpringStiffness;
  rotationVelocity_ *= 1 - rotationSpringDamping;
  springRotation_ += rotationVelocity_;

  // Walking sways the model, more the faster the player goes.
  PlayerController* body = player_ ? player_->controller() : nullptr;
  if (body && body->isGrounded()) {
    // The floor keeps the division below defined when the estimate is 0.
    const float top = std::max(body->CalculateMaxSpeed(), 0.01f);
    const engine::Vector3 v = body->velocity();
    const float share = std::min(std::sqrt(v.x * v.x + v.z * v.z) / top, 1.0f);
    // Wrapping at 1 causes no jump, since the sine is the same at both ends. With bobRate 2, half
    // the top speed and a 0.02 second step, the phase gains 0.02.
    bobPhase_ = std::fmod(bobPhase_ + bobRate * share * world()->time().fixedDeltaTime(), 1.0f);
  }
}

void Weapon::LateUpdate() {
  const float angle = bobPhase_ * 2 * engine::math::kPi;
  // The absolute value makes the model rise on both the left and the right swing, so it bobs up
  // twice per cycle.
  const engine::Vector3 bob = bobAmplitude * engine::Vector3(std::sin(angle), std::abs(std::sin(angle)), 0);
  engine::Transform& shown = model();
  shown.SetLocalPosition(springPosition_ + bob);
  shown.SetLocalRotation(engine::math::Euler(springRotation_));
}

}  // namespace fw
