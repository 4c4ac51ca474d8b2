#pragma once

// A scope for the weapon on this object: while the player zooms (and the weapon is not reloading)
// the weapon model is hidden, the crosshair becomes the scope picture, the view narrows to xFOV
// and, unless crouching, sways by the scope's shake. Out of the scope everything returns: the
// model, the normal crosshair, the field of view and the sway the camera had when the scope was
// made. The view is set on every interface pass, so leaving the zoom restores it at once.

#include "engine/core/behaviour.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/texture.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/player/simple_crosshair.h"
#include "framework/weapons/weapon.h"

namespace game {

class SniperScript : public engine::Behaviour {
  UC_COMPONENT(SniperScript, engine::Behaviour)

public:
  engine::AssetRef<engine::Texture> BaseCross;
  engine::AssetRef<engine::Texture> SnipeCross;
  float xFOV = 20;  // degrees while scoped
  float shake = 0.2f;
  engine::Vector3 shakeAmp{10, 2, 0};

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnInterfaceDraw() override;
  void OnDisable() override;

  bool scoped() const { return scoped_; }

protected:
  engine::Ref<fw::LocalPlayer> Player;
  engine::Ref<fw::Weapon> Gun;
  engine::Ref<fw::SimpleCrosshair> cross;
  engine::Ref<fw::FirstPersonCamera> camera;

private:
  void LeaveScope();

  engine::Ref<engine::Camera> myCam_;
  float BaseFOV_ = 60;
  float BaseShake_ = 0;
  engine::Vector3 baseShakeAmplitude_{10, 10, 0};
  bool scoped_ = false;
};

}  // namespace game
