#pragma once

#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace game {

// The power-up's full-screen overlay on the HUD object "PowerupScreen": tinted by the kind, its
// alpha flickering between two bounds, a skull picture of the kind and a bar counting the
// power-up's time down from 1 to 0. When the time has run out it ends the power-up and hides
// itself.
class PowerupScreen : public engine::Behaviour {
  UC_COMPONENT(PowerupScreen, engine::Behaviour)

public:
  engine::Color invlunerabilityColor = engine::Color::White();
  engine::Color doubleSpeedColor = engine::Color::White();
  engine::Color instakillColor = engine::Color::White();
  engine::Ref<engine::Image> skullImage;
  engine::AssetRef<engine::Texture> greenSkull;
  engine::AssetRef<engine::Texture> yellowSkull;
  engine::AssetRef<engine::Texture> purpleSkull;
  engine::Ref<engine::Image> powerupScreen;
  float minTransparancy = 0;
  float maxTransparancy = 0;
  float frequency = 0;  // seconds between alpha changes
  engine::Ref<engine::Slider> powerupSlider;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Restarts the overlay for the game manager's current power-up: the timers from 0, the bar
  // shown, the tint and skull of the kind.
  void InitializeScreen();

  float timer() const { return timer_; }

private:
  void ShowSlider(bool shown);

  float frequencyTimer_ = 0;
  float timer_ = 0;
};

}  // namespace game
