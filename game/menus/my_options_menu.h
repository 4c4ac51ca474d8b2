#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace game {

class TouchInputBridge;

// The options panel: look sensitivity, master volume, sound on or off and the control scheme
// (automatic fire or the fire button). Each change is stored at once, so leaving the panel needs
// no save; each time the panel is shown its controls are set from what is stored and the stored
// sensitivity and sound state are applied again.
class MyOptionsMenu : public engine::Behaviour {
  UC_COMPONENT(MyOptionsMenu, engine::Behaviour)

public:
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> autoFireToggle;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

  void SensitivityChanged();
  void AudioVolumeChanged();
  void ToggleSound();
  void ToggleAutofire();
  // Also bound to the first game's control-scheme buttons.
  void SelectControlScheme(bool isAutoFire);

private:
  void ApplySensitivity(float value);
  void ApplySound(bool on);

  engine::Ref<TouchInputBridge> input;  // the player's input bridge, taken each time it is shown
};

}  // namespace game
