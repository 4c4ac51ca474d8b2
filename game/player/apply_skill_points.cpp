/*
 * Adds the Speed skill's bonus to the player controller once, from a delayed coroutine started on
 * waking.
 */
#include "game/player/apply_skill_points.h"

#include "framework/player/player_controller.h"
#include "game/flow/game_manager.h"

namespace game {

void ApplySkillPoints::Awake() { StartCoroutine(RaiseAcceleration()); }

engine::Routine ApplySkillPoints::RaiseAcceleration() {
  co_await engine::WaitForSeconds{0.5f};
  fw::PlayerController* controller = GetComponent<fw::PlayerController>();
  GameManager* manager = GameManager::instance();
  // Added to the current value, not set, so other changes to it survive; level 10 adds 0.08.
  if (controller && manager) controller->motorAcceleration += 0.008f * static_cast<float>(manager->SkillLevel(Skills::Speed));
}

}  // namespace game
