#include "game/menus/player_options.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_scale.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/player/pain_display.h"
#include "game/flow/saved_progress.h"
#include "game/player/touch_input_bridge.h"
#include "services/camera_shake.h"

namespace game {

namespace {

float Bounded(const engine::SettingsStore& settings, const char* key, float defaultValue, float min, float max) {
  const float value = settings.GetFloat(key, defaultValue);
  return std::isnan(value) ? defaultValue : std::clamp(value, min, max);
}

bool Flag(const engine::SettingsStore& settings, const char* key, bool defaultValue) {
  return settings.HasKey(key) ? settings.GetInt(key, defaultValue ? 1 : 0) == 1 : defaultValue;
}

}  // namespace

PlayerOptions ReadPlayerOptions(const engine::SettingsStore& settings) {
  PlayerOptions o;
  o.fieldOfView = Bounded(settings, kFieldOfViewKey, o.fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  o.invertLook = Flag(settings, kInvertLookKey, o.invertLook);
  o.horizontalLook = Bounded(settings, kHorizontalLookKey, o.horizontalLook, kMinLookScale, kMaxLookScale);
  o.verticalLook = Bounded(settings, kVerticalLookKey, o.verticalLook, kMinLookScale, kMaxLookScale);
  o.cameraShake = Flag(settings, kCameraShakeKey, o.cameraShake);
  o.hitFlash = Flag(settings, kHitFlashKey, o.hitFlash);
  o.uiScale = Bounded(settings, kUiScaleKey, o.uiScale, engine::UiScale::kMin, engine::UiScale::kMax);
  o.fullscreen = Flag(settings, kFullscreenKey, o.fullscreen);
  o.frameCap = std::clamp(settings.GetInt(kFrameCapKey, o.frameCap), 0, kMaxFrameCap);
  o.vsync = Flag(settings, kVSyncKey, o.vsync);
  o.touchControls = static_cast<TouchControlsMode>(std::clamp(settings.GetInt(kTouchControlsKey, 0), 0, 2));
  return o;
}

void ApplyPlayerOptions(engine::World& world) {
  const PlayerOptions options = ReadPlayerOptions(world.settings());
  engine::UiScale::Of(world).Set(options.uiScale);
  // The shake is a scene's own object (the camera's), so each one found is set.
  if (auto* shake = world.FindObjectOfType<services::CameraShake>(true)) shake->SetEnabled(options.cameraShake);
  fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  if (!player) return;
  if (auto* input = player->GetComponent<TouchInputBridge>()) {
    const float sensitivity = StoredSensitivity(world.settings());
    input->mouseLookSensitivity = {sensitivity * options.horizontalLook, sensitivity * options.verticalLook};
    input->mouseLookInvert = options.invertLook;
  }
  if (fw::FirstPersonCamera* camera = player->camera()) {
    camera->renderingFieldOfView = options.fieldOfView;
    if (auto* pain = camera->GetComponent<fw::PainDisplay>()) pain->SetEnabled(options.hitFlash);
  }
}

}  // namespace game
