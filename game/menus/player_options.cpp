/*
 * Turns the settings store into a bounded PlayerOptions and sets part of it on the live objects of
 * a world. ReadPlayerOptions works afresh from the store on each call and keeps nothing, so a
 * caller must store a change before calling ApplyPlayerOptions. That function assigns values
 * outright and never adds to them, so it can be repeated freely. The look keys, look pairs and
 * motion scale all turn on the same LookDevice, with the mouse as the base the others are measured
 * against.
 */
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
#include "rig/touch_pad.h"
#include "services/camera_shake.h"

namespace game {

namespace {

// A NaN has to be caught before the clamp, which would pass it through because every comparison
// with it is false. Other numbers are pulled to the nearer bound.
float Bounded(const engine::SettingsStore& settings, const char* key, float defaultValue, float min, float max) {
  const float value = settings.GetFloat(key, defaultValue);
  return std::isnan(value) ? defaultValue : std::clamp(value, min, max);
}

// Only a stored 1 means on: a stored 2 reads as off, even where the default is on. The default
// counts only when the key is absent.
bool Flag(const engine::SettingsStore& settings, const char* key, bool defaultValue) {
  return settings.HasKey(key) ? settings.GetInt(key, defaultValue ? 1 : 0) == 1 : defaultValue;
}

}  // namespace

PlayerOptions ReadPlayerOptions(const engine::SettingsStore& settings) {
  // The fresh object's own initial values serve as the defaults, so each field is passed in as its
  // fallback and then overwritten.
  PlayerOptions o;
  o.fieldOfView = Bounded(settings, kFieldOfViewKey, o.fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  o.invertLook = Flag(settings, kInvertLookKey, o.invertLook);
  o.horizontalLook = Bounded(settings, kHorizontalLookKey, o.horizontalLook, kMinLookScale, kMaxLookScale);
  o.verticalLook = Bounded(settings, kVerticalLookKey, o.verticalLook, kMinLookScale, kMaxLookScale);
  o.padHorizontalLook = Bounded(settings, kPadHorizontalLookKey, o.padHorizontalLook, kMinLookScale, kMaxLookScale);
  o.padVerticalLook = Bounded(settings, kPadVerticalLookKey, o.padVerticalLook, kMinLookScale, kMaxLookScale);
  o.touchHorizontalLook = Bounded(settings, kTouchHorizontalLookKey, o.touchHorizontalLook, kMinLookScale, kMaxLookScale);
  o.touchVerticalLook = Bounded(settings, kTouchVerticalLookKey, o.touchVerticalLook, kMinLookScale, kMaxLookScale);
  o.cameraShake = Flag(settings, kCameraShakeKey, o.cameraShake);
  o.hitFlash = Flag(settings, kHitFlashKey, o.hitFlash);
  o.uiScale = Bounded(settings, kUiScaleKey, o.uiScale, engine::UiScale::kMin, engine::UiScale::kMax);
  o.fullscreen = Flag(settings, kFullscreenKey, o.fullscreen);
  // A negative cap reads as 0, which stands for no cap.
  o.frameCap = std::clamp(settings.GetInt(kFrameCapKey, o.frameCap), 0, kMaxFrameCap);
  o.vsync = Flag(settings, kVSyncKey, o.vsync);
  // Clamped before the cast, so the enum never holds a number outside 0 to 2: a stored 7 reads as
  // 2 and a -1 as 0.
  o.touchControls = static_cast<TouchControlsMode>(std::clamp(settings.GetInt(kTouchControlsKey, 0), 0, 2));
  const int scale = settings.GetInt(kResolutionScaleKey, o.resolutionScale);
  // Zero and below mean automatic and must stay 0. Clamping alone would lift them to the smallest
  // fixed scale, as it does for a stored 1.
  o.resolutionScale = scale <= 0 ? 0 : std::clamp(scale, kMinResolutionScale, kMaxResolutionScale);
  return o;
}

// Must name the same values LookPair returns for a device, since the options panel shows the pair
// from there and stores a moved slider under this key. Anything but pad or touch falls to the
// mouse.
const char* HorizontalLookKey(LookDevice device) {
  switch (device) {
    case LookDevice::Pad: return kPadHorizontalLookKey;
    case LookDevice::Touch: return kTouchHorizontalLookKey;
    case LookDevice::Mouse: break;
  }
  return kHorizontalLookKey;
}

const char* VerticalLookKey(LookDevice device) {
  switch (device) {
    case LookDevice::Pad: return kPadVerticalLookKey;
    case LookDevice::Touch: return kTouchVerticalLookKey;
    case LookDevice::Mouse: break;
  }
  return kVerticalLookKey;
}

engine::Vector2 LookPair(const PlayerOptions& options, LookDevice device) {
  switch (device) {
    case LookDevice::Pad: return {options.padHorizontalLook, options.padVerticalLook};
    case LookDevice::Touch: return {options.touchHorizontalLook, options.touchVerticalLook};
    case LookDevice::Mouse: break;
  }
  return {options.horizontalLook, options.verticalLook};
}

engine::Vector2 LookMotionScale(const PlayerOptions& options, LookDevice device) {
  // The pairs are held within their bounds, so the mouse's is never 0.
  const engine::Vector2 own = LookPair(options, device);
  // A touch value of 1 against a mouse value of 0.5 gives 2; multiplied by the mouse's 0.5 later,
  // it comes out as touch's own 1. For the mouse itself the result is 1 on both axes.
  return {own.x / options.horizontalLook, own.y / options.verticalLook};
}

void ApplyPlayerOptions(engine::World& world) {
  const PlayerOptions options = ReadPlayerOptions(world.settings());
  // Depends on the mouse's pair as well as touch's, so a change to either needs this run again.
  const engine::Vector2 touchScale = LookMotionScale(options, LookDevice::Touch);
  // Walks the world's objects instead of finding one, so several touch pads all get the same
  // scale.
  world.VisitObjects([&touchScale](engine::GameObject& object) {
    if (auto* pad = object.GetComponent<rig::TouchPad>()) pad->axisScale = touchScale;
    return true;
  });
  engine::UiScale::Of(world).Set(options.uiScale);
  // The shake is a scene's own object (the camera's), so each one found is set.
  if (auto* shake = world.FindObjectOfType<services::CameraShake>(true)) shake->SetEnabled(options.cameraShake);
  fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  // What stands above needs no player and is set even in a world without one; the rest lives on
  // the player or its camera.
  if (!player) return;
  if (auto* input = player->GetComponent<TouchInputBridge>()) {
    const float sensitivity = StoredSensitivity(world.settings());
    // The overall sensitivity multiplies each axis: 2 with scales of 1.5 and 0.5 gives 3 across
    // and 1 up and down.
    input->mouseLookSensitivity = {sensitivity * options.horizontalLook, sensitivity * options.verticalLook};
    input->mouseLookInvert = options.invertLook;
  }
  if (fw::FirstPersonCamera* camera = player->camera()) {
    camera->renderingFieldOfView = options.fieldOfView;
    // The flash sits on the camera, so a player without a camera, or a camera without the display,
    // just goes without this setting.
    if (auto* pain = camera->GetComponent<fw::PainDisplay>()) pain->SetEnabled(options.hitFlash);
  }
}

}  // namespace game
