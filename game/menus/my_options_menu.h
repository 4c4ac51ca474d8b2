#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/player_options.h"

namespace game {

class TouchInputBridge;

// The options panel: look sensitivity, master volume, sound on or off and the control scheme
// (automatic fire or the fire button), and the further options of player_options.h (field of
// view, per-axis look, inverted look, camera shake, hit flash, interface size, full screen, frame
// cap, vsync, the resolution scale, the on-screen touch controls). Each change is stored at once and applied at once, so
// leaving the panel needs no save; each time the panel is shown its controls are set from what is
// stored and the stored sensitivity and sound state are applied again. A control the panel lacks
// is left out.
class MyOptionsMenu : public engine::Behaviour {
  UC_COMPONENT(MyOptionsMenu, engine::Behaviour)

public:
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> autoFireToggle;

  engine::Ref<engine::Slider> fieldOfViewSlider;
  engine::Ref<engine::Text> fieldOfViewLabel;  // "FIELD OF VIEW 60"
  // The two look sliders set the pair of the device the button above them names ("LOOK: MOUSE").
  engine::Ref<engine::Slider> horizontalLookSlider;
  engine::Ref<engine::Slider> verticalLookSlider;
  engine::Ref<engine::Text> lookDeviceLabel;
  engine::Ref<engine::Slider> uiScaleSlider;
  engine::Ref<engine::Text> uiScaleLabel;      // "INTERFACE SIZE 100%"
  engine::Ref<engine::Slider> frameCapSlider;
  engine::Ref<engine::Text> frameCapLabel;     // "FRAME CAP 60" or "FRAME CAP NONE"
  engine::Ref<engine::Toggle> invertLookToggle;
  engine::Ref<engine::Toggle> cameraShakeToggle;
  engine::Ref<engine::Toggle> hitFlashToggle;
  engine::Ref<engine::Toggle> fullscreenToggle;
  engine::Ref<engine::Toggle> vsyncToggle;
  engine::Ref<engine::Text> touchControlsLabel;  // on the button that steps through the modes
  engine::Ref<engine::Text> resolutionScaleLabel;  // "RESOLUTION: AUTO" or "RESOLUTION: 75%"

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  // Full screen can also change by a key while the panel is up: the toggle follows the store.
  void Update() override;

  void SensitivityChanged();
  void AudioVolumeChanged();
  void ToggleSound();
  void ToggleAutofire();
  // Also bound to the first game's control-scheme buttons.
  void SelectControlScheme(bool isAutoFire);

  void FieldOfViewChanged();
  void HorizontalLookChanged();
  void VerticalLookChanged();
  // The mouse's pair, then the pad's, then touch's, then the mouse's again.
  void NextLookDevice();
  void UiScaleChanged();
  void FrameCapChanged();
  void InvertLookChanged();
  void CameraShakeChanged();
  void HitFlashChanged();
  void FullscreenChanged();
  void VSyncChanged();
  // Automatic, then always shown, then hidden, then automatic again.
  void NextTouchControlsMode();
  // Automatic, then each of the fixed scales from the smallest, then automatic again.
  void NextResolutionScale();

private:
  LookDevice lookDevice_ = LookDevice::Mouse;
  void ShowLookPair();
  void StoreSlider(const engine::Ref<engine::Slider>& slider, const char* key);
  void StoreToggle(const engine::Ref<engine::Toggle>& toggle, const char* key);
  void ShowValues();
  void ApplySound(bool on);

  engine::Ref<TouchInputBridge> input;  // the player's input bridge, taken each time it is shown
};

}  // namespace game
