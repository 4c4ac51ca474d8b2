/*
 * Blinks the marker of the manager's current floor by toggling its object whenever more than
 * blinkFrequency seconds have passed; that value is a period, not a rate. OnEnable hides the other
 * markers and restarts the count, and Update looks the marker up afresh at each toggle.
 */
#include "game/player/progression_bar.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"

namespace game {

void ProgressionBar::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("positions", positions);
  v("blinkFrequency", blinkFrequency, engine::Range(0.01, 60));
  v.State("timer", timer_);
  v.State("show", show_);
}

engine::GameObject* ProgressionBar::CurrentMarker() const {
  GameManager* manager = GameManager::instance();
  const int floor = manager ? manager->currentFloorIndex : 0;
  // Floors past the last marker (the ending, a hand-set index) have none to blink.
  if (floor < 0 || floor >= static_cast<int>(positions.size())) return nullptr;
  return positions[floor].get();
}

void ProgressionBar::OnEnable() {
  engine::GameObject* current = CurrentMarker();
  for (const auto& marker : positions) {
    if (marker && marker.get() != current) marker->SetActive(false);
  }
  timer_ = 0;
}

void ProgressionBar::Update() {
  timer_ += world()->time().unscaledDeltaTime();
  if (timer_ <= blinkFrequency) return;
  // show_ flips even without a marker, so the rhythm keeps going; true means this toggle hides the
  // marker.
  if (engine::GameObject* current = CurrentMarker()) current->SetActive(!show_);
  show_ = !show_;
  timer_ = 0;
}

}  // namespace game
