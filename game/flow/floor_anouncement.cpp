/*
 * Fills the panel's texts from the manager's current floor each time the panel is enabled, then
 * hides it again after a wait. Hiding the panel is what lets the next activation run OnEnable and
 * announce afresh.
 */
#include "game/flow/floor_anouncement.h"

#include <charconv>
#include <string>

#include "engine/core/world.h"
#include "game/flow/game_manager.h"

namespace game {

namespace {

// The shortest decimal that reads back as the same float: 0.5 shows as 0.5, 2 as 2.
std::string Shortest(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string's end comes from result.ptr. The shortest
  // form of a float fits easily in 32 characters, so the error code is not looked at.
  return std::string(buffer, result.ptr);
}

std::string Bonus(const char* label, float amount) {
  return std::string(label) + ":  <color='green'>+ " + Shortest(amount) + "</color>";
}

void Show(const engine::Ref<engine::Text>& text, std::string value) {
  // A text missing from the panel is skipped, and the others are still filled.
  if (text) text->SetText(std::move(value));
}

}  // namespace

void FloorAnouncement::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("floorText", floorText);
  v("enemyDamageText", enemyDamageText);
  v("enemyHealthText", enemyHealthText);
  v("enemySpeedText", enemySpeedText);
}

void FloorAnouncement::OnEnable() { StartCoroutine(Announce()); }

engine::Routine FloorAnouncement::Announce() {
  GameManager* manager = GameManager::instance();
  const int floor = manager ? manager->currentFloorIndex : 0;
  // A floor without a modifier of its own announces no bonus.
  FloorModifier modifier;
  if (manager && floor >= 0 && floor < static_cast<int>(manager->floorModifiers.size())) {
    // This is a copy, so nothing here changes the manager's table.
    modifier = manager->floorModifiers[static_cast<size_t>(floor)];
  }
  // Indexes count from 0 and the player's floors from 1, so index 0 reads "FLOOR 1".
  Show(floorText, "FLOOR " + std::to_string(floor + 1));
  Show(enemyDamageText, Bonus("ENEMY DAMAGE", modifier.enemyDamage));
  Show(enemyHealthText, Bonus("ENEMY HEALTH", modifier.enemyHealth));
  Show(enemySpeedText, Bonus("ENEMY SPEED", modifier.enemySpeed));
  co_await engine::WaitForSeconds{2};
  gameObject().SetActive(false);
}

}  // namespace game
