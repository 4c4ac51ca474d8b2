#pragma once

// The player's eye: on the camera object below the player's root, beside the engine's Camera.
// After everything has moved it takes the look input of the player's input base (while that is
// enabled), turns the player's root by the yaw and itself by the pitch, adds the view sway of the
// shake settings and hands its field of view to the engine camera.

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render_data/camera.h"

namespace fw {

class LocalPlayer;

class FirstPersonCamera : public engine::Behaviour {
  UC_COMPONENT(FirstPersonCamera, engine::Behaviour)

public:
  float renderingFieldOfView = 60;              // degrees
  float shakeSpeed = 0;                         // 0: no sway
  engine::Vector3 shakeAmplitude{10, 10, 0};    // degrees of pitch, yaw and roll, times shakeSpeed
  engine::Vector2 pitchLimits{-89, 89};         // lowest and highest pitch, degrees

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  float pitch() const { return pitch_; }
  float yaw() const { return yaw_; }
  // Any angles; the pitch is taken into -180..180 and then within the limits.
  void SetRotation(float pitch, float yaw);

  engine::Vector3 position() const;
  engine::Vector3 forward() const;
  engine::Camera* engineCamera() const { return engineCamera_.get(); }

private:
  void ApplyRotation();

  engine::Ref<engine::Camera> engineCamera_;
  engine::Ref<LocalPlayer> player_;
  float pitch_ = 0;
  float yaw_ = 0;
};

}  // namespace fw
