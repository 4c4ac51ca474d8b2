#include "game/player/sniper_script.h"

namespace game {

void SniperScript::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("BaseCross", BaseCross);
  v("SnipeCross", SnipeCross);
  v.State("Player", Player);
  v.State("Gun", Gun);
  v.State("cross", cross);
  v.State("camera", camera);
  v.State("myCam", myCam_);
  v.State("BaseFOV", BaseFOV_);
  v.State("BaseShake", BaseShake_);
  v("xFOV", xFOV, engine::Range(1, 179));
  v("shake", shake, engine::Range(0, 10));
  v("shakeAmp", shakeAmp, engine::Range(0, 90));
  v.State("scoped", scoped_);
}

void SniperScript::Awake() {
  Player = GetComponentInParent<fw::LocalPlayer>();
  Gun = GetComponent<fw::Weapon>();
  camera = Player ? Player->camera() : nullptr;
  cross = camera ? camera->GetComponent<fw::SimpleCrosshair>() : nullptr;
  myCam_ = camera ? camera->engineCamera() : nullptr;
  if (camera) {
    BaseShake_ = camera->shakeSpeed;
    baseShakeAmplitude_ = camera->shakeAmplitude;
  }
}

void SniperScript::OnInterfaceDraw() {
  if (!Player || !Gun || !camera) return;
  const bool reloading = Gun->StateEnabled("Reload") || Gun->StateEnabled("Reload2");
  if (!Player->zoom.active() || reloading) {
    LeaveScope();
    return;
  }
  // The view's own field of view is the player's option, which may change between two scopings.
  if (!scoped_) BaseFOV_ = camera->renderingFieldOfView;
  scoped_ = true;
  Gun->model().SetLocalScale({0, 0, 0});
  if (cross) {
    cross->hideOnZoom = false;
    cross->SetTexture(SnipeCross);
  }
  camera->renderingFieldOfView = xFOV;
  if (myCam_) myCam_->SetFieldOfView(xFOV);
  if (!Player->crouch.active()) {
    camera->shakeSpeed = shake;
    camera->shakeAmplitude = shakeAmp;
  }
}

// Also when the weapon is put away while scoped: the next weapon must not inherit the scope.
void SniperScript::OnDisable() { LeaveScope(); }

void SniperScript::LeaveScope() {
  if (Gun) Gun->model().SetLocalScale({1, 1, 1});
  if (cross) {
    cross->hideOnZoom = true;
    cross->SetTexture(BaseCross);
  }
  // The field of view and the sway are given back once, on the way out, so anything else that sets
  // them keeps its say.
  if (camera && scoped_) {
    camera->renderingFieldOfView = BaseFOV_;
    camera->shakeSpeed = BaseShake_;
    camera->shakeAmplitude = baseShakeAmplitude_;
  }
  scoped_ = false;
}

}  // namespace game
