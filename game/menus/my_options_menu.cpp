/*
 * Carries option values between the panel's controls, the settings store and the running game.
 * Most handlers write the control's value to the store first; ApplyPlayerOptions and ShowValues
 * then read it back, so the game and the labels follow the bounded stored value and not the raw
 * control. Volume and sound go straight to the audio system and automatic fire to the GameManager,
 * each beside its stored copy. Code that sets a control does so without notifying, so filling the
 * panel never triggers a handler.
 */
#include "game/menus/my_options_menu.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/settings_x.h"
#include "game/menus/player_options.h"
#include "game/menus/stored_options.h"
#include "game/player/touch_input_bridge.h"

namespace game {

namespace {

void SetSlider(const engine::Ref<engine::Slider>& slider, float value) {
  if (slider) slider->SetValueWithoutNotify(value);
}

void SetToggle(const engine::Ref<engine::Toggle>& toggle, bool on) {
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}

// Any mode other than Shown and Hidden reads as AUTO, so the label always has a text.
const char* TouchControlsName(TouchControlsMode mode) {
  switch (mode) {
    case TouchControlsMode::Shown: return "TOUCH CONTROLS: SHOWN";
    case TouchControlsMode::Hidden: return "TOUCH CONTROLS: HIDDEN";
    default: return "TOUCH CONTROLS: AUTO";
  }
}

}  // namespace

void MyOptionsMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("sensitivitySlider", sensitivitySlider);
  v("volumeSlider", volumeSlider);
  v("soundToggle", soundToggle);
  v("autoFireToggle", autoFireToggle);
  v("fieldOfViewSlider", fieldOfViewSlider);
  v("fieldOfViewLabel", fieldOfViewLabel);
  v("horizontalLookSlider", horizontalLookSlider);
  v("verticalLookSlider", verticalLookSlider);
  v("lookDeviceLabel", lookDeviceLabel);
  v("uiScaleSlider", uiScaleSlider);
  v("uiScaleLabel", uiScaleLabel);
  v("frameCapSlider", frameCapSlider);
  v("frameCapLabel", frameCapLabel);
  v("invertLookToggle", invertLookToggle);
  v("cameraShakeToggle", cameraShakeToggle);
  v("hitFlashToggle", hitFlashToggle);
  v("fullscreenToggle", fullscreenToggle);
  v("vsyncToggle", vsyncToggle);
  v("touchControlsLabel", touchControlsLabel);
  v("resolutionScaleLabel", resolutionScaleLabel);
  v.Op<&MyOptionsMenu::SensitivityChanged>("SensitivityChanged");
  v.Op<&MyOptionsMenu::AudioVolumeChanged>("AudioVolumeChanged");
  v.Op<&MyOptionsMenu::ToggleSound>("ToggleSound");
  v.Op<&MyOptionsMenu::ToggleAutofire>("ToggleAutofire");
  v.Op<&MyOptionsMenu::SelectControlScheme>("SelectControlScheme");
  v.Op<&MyOptionsMenu::FieldOfViewChanged>("FieldOfViewChanged");
  v.Op<&MyOptionsMenu::HorizontalLookChanged>("HorizontalLookChanged");
  v.Op<&MyOptionsMenu::VerticalLookChanged>("VerticalLookChanged");
  v.Op<&MyOptionsMenu::NextLookDevice>("NextLookDevice");
  v.Op<&MyOptionsMenu::UiScaleChanged>("UiScaleChanged");
  v.Op<&MyOptionsMenu::FrameCapChanged>("FrameCapChanged");
  v.Op<&MyOptionsMenu::InvertLookChanged>("InvertLookChanged");
  v.Op<&MyOptionsMenu::CameraShakeChanged>("CameraShakeChanged");
  v.Op<&MyOptionsMenu::HitFlashChanged>("HitFlashChanged");
  v.Op<&MyOptionsMenu::FullscreenChanged>("FullscreenChanged");
  v.Op<&MyOptionsMenu::VSyncChanged>("VSyncChanged");
  v.Op<&MyOptionsMenu::NextTouchControlsMode>("NextTouchControlsMode");
  v.Op<&MyOptionsMenu::NextResolutionScale>("NextResolutionScale");
}

void MyOptionsMenu::OnEnable() {
  engine::SettingsStore& stored = world()->settings();
  GameManager* manager = GameManager::instance();
  input.Reset(manager ? manager->playerInput() : nullptr);
  // The controls are set without reporting a change: showing the panel stores nothing.
  SetSlider(sensitivitySlider, stored.GetFloat("Sensitivity", kDefaultSensitivity));
  SetSlider(volumeSlider, stored.GetFloat("Volume", kDefaultVolume));
  const bool soundOn = SettingsX::GetBool(stored, "SoundOn", true);
  SetToggle(soundToggle, soundOn);
  ApplySound(soundOn);
  // Taken from the manager and not from the stored "ControlScheme"; without a manager the toggle
  // shows off.
  SetToggle(autoFireToggle, manager && manager->autoFireEnabled);
  const PlayerOptions options = ReadPlayerOptions(stored);
  SetSlider(fieldOfViewSlider, options.fieldOfView);
  // The look sliders start on the mouse's pair at each showing, whichever device was picked last.
  // Set before ShowLookPair, which reads it.
  lookDevice_ = LookDevice::Mouse;
  ShowLookPair();
  SetSlider(uiScaleSlider, options.uiScale);
  SetSlider(frameCapSlider, static_cast<float>(options.frameCap));
  SetToggle(invertLookToggle, options.invertLook);
  SetToggle(cameraShakeToggle, options.cameraShake);
  SetToggle(hitFlashToggle, options.hitFlash);
  SetToggle(fullscreenToggle, options.fullscreen);
  SetToggle(vsyncToggle, options.vsync);
  ApplyPlayerOptions(*world());
  ShowValues();
}

// Reads the store every frame. Setting the toggle silently matters here: a notifying change would
// call FullscreenChanged and write the value back.
void MyOptionsMenu::Update() { SetToggle(fullscreenToggle, ReadPlayerOptions(world()->settings()).fullscreen); }

// Labels come from the bounded options, so a stored number out of range is shown as the value in
// use.
void MyOptionsMenu::ShowValues() {
  const PlayerOptions options = ReadPlayerOptions(world()->settings());
  if (fieldOfViewLabel) fieldOfViewLabel->SetText("FIELD OF VIEW " + std::to_string(std::lround(options.fieldOfView)));
  // A scale of 1.25 shows as 125%. Rounding keeps a product that lands just under a whole number
  // from showing one less.
  if (uiScaleLabel) uiScaleLabel->SetText("INTERFACE SIZE " + std::to_string(std::lround(options.uiScale * 100)) + "%");
  if (frameCapLabel) {
    frameCapLabel->SetText(options.frameCap > 0 ? "FRAME CAP " + std::to_string(options.frameCap) : "FRAME CAP NONE");
  }
  if (touchControlsLabel) touchControlsLabel->SetText(TouchControlsName(options.touchControls));
  if (resolutionScaleLabel) {
    resolutionScaleLabel->SetText(options.resolutionScale > 0 ? "RESOLUTION: " + std::to_string(options.resolutionScale) + "%"
                                                               : std::string("RESOLUTION: AUTO"));
  }
}

// The order matters: ApplyPlayerOptions and ShowValues take their values from the store, so the
// new one must be there before either runs. The key has to be one they read, or the change is only
// stored.
void MyOptionsMenu::StoreSlider(const engine::Ref<engine::Slider>& slider, const char* key) {
  if (!slider) return;
  world()->settings().SetFloat(key, slider->value());
  ApplyPlayerOptions(*world());
  ShowValues();
}

// Stores before applying, as StoreSlider does, but leaves the labels alone, since none of them
// shows a toggle's state.
void MyOptionsMenu::StoreToggle(const engine::Ref<engine::Toggle>& toggle, const char* key) {
  if (!toggle) return;
  SettingsX::SetBool(world()->settings(), key, toggle->isOn());
  ApplyPlayerOptions(*world());
}

void MyOptionsMenu::SensitivityChanged() { StoreSlider(sensitivitySlider, "Sensitivity"); }

// Does not go through StoreSlider: ApplyPlayerOptions leaves the volume alone and no label shows
// it, so the audio system is set here directly.
void MyOptionsMenu::AudioVolumeChanged() {
  if (!volumeSlider) return;
  engine::AudioSystem::Of(*world()).SetMasterVolume(volumeSlider->value());
  world()->settings().SetFloat("Volume", volumeSlider->value());
}

void MyOptionsMenu::ToggleSound() {
  if (!soundToggle) return;
  ApplySound(soundToggle->isOn());
  SettingsX::SetBool(world()->settings(), "SoundOn", soundToggle->isOn());
}

void MyOptionsMenu::ToggleAutofire() {
  // Passes through SelectControlScheme, so the toggle and the scheme buttons store and set the
  // same two values.
  if (autoFireToggle) SelectControlScheme(autoFireToggle->isOn());
}

void MyOptionsMenu::SelectControlScheme(bool isAutoFire) {
  // True means automatic fire. The store is written even with no manager to take the change.
  SettingsX::SetBool(world()->settings(), "ControlScheme", isAutoFire);
  if (GameManager* manager = GameManager::instance()) manager->autoFireEnabled = isAutoFire;
}

void MyOptionsMenu::FieldOfViewChanged() { StoreSlider(fieldOfViewSlider, kFieldOfViewKey); }
// The key follows the device on show, so one slider serves three stored values. lookDevice_ must
// therefore change together with what the slider displays.
void MyOptionsMenu::HorizontalLookChanged() { StoreSlider(horizontalLookSlider, HorizontalLookKey(lookDevice_)); }
void MyOptionsMenu::VerticalLookChanged() { StoreSlider(verticalLookSlider, VerticalLookKey(lookDevice_)); }

void MyOptionsMenu::NextLookDevice() {
  // Steps 0, 1, 2 and back to 0. The 3 has to match the number of look devices and of names in
  // ShowLookPair.
  lookDevice_ = static_cast<LookDevice>((static_cast<int>(lookDevice_) + 1) % 3);
  ShowLookPair();
}

void MyOptionsMenu::ShowLookPair() {
  const engine::Vector2 pair = LookPair(ReadPlayerOptions(world()->settings()), lookDevice_);
  // Set silently: a notifying change here would store a value under the new device's key just
  // because the player looked at it.
  SetSlider(horizontalLookSlider, pair.x);
  SetSlider(verticalLookSlider, pair.y);
  // Indexed by the device's number, so the names must stay in the order of LookDevice.
  static constexpr const char* kNames[] = {"LOOK: MOUSE", "LOOK: PAD", "LOOK: TOUCH"};
  if (lookDeviceLabel) lookDeviceLabel->SetText(kNames[static_cast<int>(lookDevice_)]);
}
void MyOptionsMenu::UiScaleChanged() { StoreSlider(uiScaleSlider, kUiScaleKey); }
void MyOptionsMenu::FrameCapChanged() {
  if (!frameCapSlider) return;
  // Stored as a whole number because ReadPlayerOptions reads it with GetInt; a slider at 59.6
  // stores 60. ApplyPlayerOptions does not use the cap, so it is not called.
  world()->settings().SetInt(kFrameCapKey, static_cast<int>(std::lround(frameCapSlider->value())));
  ShowValues();
}
void MyOptionsMenu::InvertLookChanged() { StoreToggle(invertLookToggle, kInvertLookKey); }
void MyOptionsMenu::CameraShakeChanged() { StoreToggle(cameraShakeToggle, kCameraShakeKey); }
void MyOptionsMenu::HitFlashChanged() { StoreToggle(hitFlashToggle, kHitFlashKey); }
void MyOptionsMenu::FullscreenChanged() { StoreToggle(fullscreenToggle, kFullscreenKey); }
void MyOptionsMenu::VSyncChanged() { StoreToggle(vsyncToggle, kVSyncKey); }

void MyOptionsMenu::NextTouchControlsMode() {
  // Starts from the bounded stored mode, so even a damaged number leads to a valid next one; from
  // 2 it wraps to 0, automatic.
  const int next = (static_cast<int>(ReadPlayerOptions(world()->settings()).touchControls) + 1) % 3;
  world()->settings().SetInt(kTouchControlsKey, next);
  ShowValues();
}

void MyOptionsMenu::NextResolutionScale() {
  const int now = ReadPlayerOptions(world()->settings()).resolutionScale;
  int next = 0;  // past the largest: automatic again
  // Takes the first step above the current scale, which needs the steps in rising order. Automatic
  // counts as 0 and so leads to the smallest; a stored scale between two steps moves to the
  // larger. At the largest nothing matches and next stays 0.
  for (const int step : kResolutionScaleSteps) {
    if (step > now) {
      next = step;
      break;
    }
  }
  world()->settings().SetInt(kResolutionScaleKey, next);
  ShowValues();
}

// Sound off pauses the master output and leaves the master volume as it is, so turning it on again
// needs no volume restored.
void MyOptionsMenu::ApplySound(bool on) { engine::AudioSystem::Of(*world()).SetMasterPaused(!on); }

}  // namespace game
