#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace services {

// A one-shot shake of the camera object it sits on: for `duration` seconds of game time the
// object's local rotation wobbles by up to `amplitude` degrees on each axis, `speed` wobbles a
// second, fading out towards the end. The shake is laid over whatever else turns the camera and
// taken off again, so the camera ends exactly where the rest of the game put it.
class CameraShake final : public engine::Behaviour {
  UC_COMPONENT(CameraShake, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;

  // Degrees of pitch, yaw and roll at the height of the shake.
  engine::Vector3 amplitude{2, 2, 1};

  // Starts a shake, replacing one under way. Nothing happens for a duration or speed not above 0,
  // nor while the shake is disabled (the player turned camera shake off).
  void Shake(float duration, float speed);
  bool shaking() const { return left_ > 0; }

  void LateUpdate() override;
  void OnDisable() override;

private:
  void TakeOffOffset();

  float duration_ = 0;
  float speed_ = 0;
  float left_ = 0;
  float phase_ = 0;
  engine::Quaternion applied_ = glm::identity<engine::Quaternion>();  // the offset laid on last frame
  engine::Quaternion shaken_ = glm::identity<engine::Quaternion>();   // the rotation it left
};

}  // namespace services
