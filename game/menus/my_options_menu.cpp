#include "game/menus/my_options_menu.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/settings_x.h"
#include "game/menus/stored_options.h"
#include "game/player/touch_input_bridge.h"

namespace game {

void MyOptionsMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("sensitivitySlider", sensitivitySlider);
  v("volumeSlider", volumeSlider);
  v("soundToggle", soundToggle);
  v("autoFireToggle", autoFireToggle);
  v.Op<&MyOptionsMenu::SensitivityChanged>("SensitivityChanged");
  v.Op<&MyOptionsMenu::AudioVolumeChanged>("AudioVolumeChanged");
  v.Op<&MyOptionsMenu::ToggleSound>("ToggleSound");
  v.Op<&MyOptionsMenu::ToggleAutofire>("ToggleAutofire");
  v.Op<&MyOptionsMenu::SelectControlScheme>("SelectControlScheme");
}

void MyOptionsMenu::OnEnable() {
  engine::SettingsStore& stored = world()->settings();
  GameManager* manager = GameManager::instance();
  input.Reset(manager ? manager->playerInput() : nullptr);
  // The controls are set without reporting a change: showing the panel stores nothing.
  const float sensitivity = stored.GetFloat("Sensitivity", kDefaultSensitivity);
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(sensitivity);
  ApplySensitivity(sensitivitySlider ? sensitivitySlider->value() : sensitivity);
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(stored.GetFloat("Volume", kDefaultVolume));
  const bool soundOn = SettingsX::GetBool(stored, "SoundOn", true);
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(soundOn);
  ApplySound(soundOn);
  if (autoFireToggle) autoFireToggle->SetIsOnWithoutNotify(manager && manager->autoFireEnabled);
}

void MyOptionsMenu::SensitivityChanged() {
  if (!sensitivitySlider) return;
  world()->settings().SetFloat("Sensitivity", sensitivitySlider->value());
  ApplySensitivity(sensitivitySlider->value());
}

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
  if (autoFireToggle) SelectControlScheme(autoFireToggle->isOn());
}

void MyOptionsMenu::SelectControlScheme(bool isAutoFire) {
  SettingsX::SetBool(world()->settings(), "ControlScheme", isAutoFire);
  if (GameManager* manager = GameManager::instance()) manager->autoFireEnabled = isAutoFire;
}

void MyOptionsMenu::ApplySensitivity(float value) {
  if (input) input->mouseLookSensitivity = engine::Vector2(value, value);
}

void MyOptionsMenu::ApplySound(bool on) { engine::AudioSystem::Of(*world()).SetMasterPaused(!on); }

}  // namespace game
