/*
 * Times the active power-up, flickers the overlay's alpha and drains the slider; when time runs
 * out it clears the manager's power-up and deactivates its own object. Update takes the kind and
 * duration from the manager each frame, but only InitializeScreen resets the timers and picks the
 * colours, so a new power-up needs that call to get its own look and full time.
 */
#include "game/flow/powerup_screen.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"

namespace game {

void PowerupScreen::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("invlunerabilityColor", invlunerabilityColor);
  v("doubleSpeedColor", doubleSpeedColor);
  v("instakillColor", instakillColor);
  v("skullImage", skullImage);
  v("greenSkull", greenSkull);
  v("yellowSkull", yellowSkull);
  v("purpleSkull", purpleSkull);
  v("powerupScreen", powerupScreen);
  v("minTransparancy", minTransparancy, engine::Range(0, 1));
  v("maxTransparancy", maxTransparancy, engine::Range(0, 1));
  v("frequency", frequency, engine::Range(0, 60));
  v.State("frequencyTimer", frequencyTimer_);
  v("powerupSlider", powerupSlider);
  v.State("timer", timer_);
  v.Op<&PowerupScreen::InitializeScreen>("InitializeScreen");
}

void PowerupScreen::ShowSlider(bool shown) {
  if (!powerupSlider) return;
  // Toggles the slider's parent, so anything else under that parent shows and hides with it.
  if (engine::Transform* parent = powerupSlider->transform().parent()) parent->gameObject().SetActive(shown);
}

void PowerupScreen::OnEnable() { ShowSlider(true); }

void PowerupScreen::OnDisable() { ShowSlider(false); }

void PowerupScreen::InitializeScreen() {
  frequencyTimer_ = 0;
  timer_ = 0;
  ShowSlider(true);
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  auto look = [this](engine::Color tint, const engine::AssetRef<engine::Texture>& skull) {
    if (powerupScreen) powerupScreen->SetColor(tint);
    if (skullImage) skullImage->SetPicture(skull);
  };
  switch (manager->currentPowerup()) {
    case PowerUpTypes::Speed: look(doubleSpeedColor, yellowSkull); break;
    case PowerUpTypes::Damage: look(instakillColor, purpleSkull); break;
    case PowerUpTypes::Invulnerability: look(invlunerabilityColor, greenSkull); break;
    case PowerUpTypes::None: break;
  }
}

void PowerupScreen::Update() {
  GameManager* manager = GameManager::instance();
  if (!manager || manager->currentPowerup() == PowerUpTypes::None) return;
  const float powerupTime = manager->powerupTime;
  // Strictly greater: the power-up lasts a little over its time, never less.
  if (timer_ > powerupTime) {
    // Goes through the setter because ending Invulnerability must also turn the pain flash back
    // on.
    manager->SetCurrentPowerup(PowerUpTypes::None);
    gameObject().SetActive(false);
  }
  // Despite its name, frequency is the wait in seconds between alpha changes: 0.1 gives at most
  // ten a second.
  if (frequencyTimer_ >= frequency) {
    if (powerupScreen) {
      engine::Color tint = powerupScreen->color;
      tint.a = world()->random().Range(minTransparancy, maxTransparancy);
      powerupScreen->SetColor(tint);
    }
    frequencyTimer_ = 0;
  }
  // The share of time left: 5 s into a 20 s power-up gives 0.75.
  if (powerupSlider) powerupSlider->SetValueWithoutNotify((powerupTime - timer_) / powerupTime);
  const float dt = world()->time().deltaTime();
  timer_ += dt;
  frequencyTimer_ += dt;
}

}  // namespace game
