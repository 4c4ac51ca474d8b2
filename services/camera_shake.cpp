#include "services/camera_shake.h"

#include <cmath>

#include "engine/core/world.h"

namespace services {

namespace {
constexpr float kTwoPi = 6.28318531f;
}

void CameraShake::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("amplitude", amplitude, engine::Range(0, 90));
  v.State("duration", duration_);
  v.State("speed", speed_);
  v.State("left", left_);
  v.State("phase", phase_);
  v.State("applied", applied_);
  v.State("shaken", shaken_);
}

void CameraShake::Shake(float duration, float speed) {
  if (!enabled() || !(duration > 0) || !(speed > 0) || !std::isfinite(duration) || !std::isfinite(speed)) return;
  duration_ = left_ = duration;
  speed_ = speed;
  phase_ = 0;
}

void CameraShake::TakeOffOffset() {
  engine::Transform& t = transform();
  // Only while the rotation is still the one the shake left: code that has aimed the camera anew
  // this frame has already taken the offset off.
  if (t.localRotation() == shaken_) t.SetLocalRotation(t.localRotation() * glm::inverse(applied_));
  applied_ = glm::identity<engine::Quaternion>();
}

void CameraShake::LateUpdate() {
  TakeOffOffset();
  if (left_ <= 0) return;
  const float dt = world()->time().deltaTime();
  left_ -= dt;
  if (left_ <= 0) {
    left_ = 0;
    return;
  }
  phase_ += dt * speed_;
  // Three wobbles out of step with one another, so the shake does not trace a line.
  const float strength = left_ / duration_;
  const engine::Vector3 degrees{amplitude.x * std::sin(kTwoPi * phase_), amplitude.y * std::sin(kTwoPi * phase_ * 1.3f + 1.0f),
                                amplitude.z * std::sin(kTwoPi * phase_ * 0.7f + 2.0f)};
  applied_ = engine::math::Euler(degrees * strength);
  engine::Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * applied_);
  shaken_ = t.localRotation();
}

void CameraShake::OnDisable() { TakeOffOffset(); }

}  // namespace services
