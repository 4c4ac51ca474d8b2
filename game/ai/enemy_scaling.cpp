/*
 * Turns the chosen difficulty and current floor into the factors that enemies are scaled by.
 * AIStateMachine reads them once, in Awake, so a later change of difficulty leaves the speed of
 * enemies already created as it is.
 */
#include "game/ai/enemy_scaling.h"

#include "game/flow/game_manager.h"

namespace game {

EnemyScaling EnemyScaling::ForDifficulty(Difficulty difficulty, const FloorModifier& floor) {
  EnemyScaling scaling;
  scaling.floor = floor;
  switch (difficulty) {
    // Keeps the factors the struct starts with, as does an unknown number.
    case Difficulty::VeryEasy: break;
    case Difficulty::Easy: scaling.speedFactor = 1.5f; scaling.healthFactor = 1.25f; break;
    case Difficulty::Normal: scaling.speedFactor = 1.75f; scaling.healthFactor = 2; break;
    case Difficulty::Hard: scaling.speedFactor = 2.5f; scaling.healthFactor = 3; break;
    case Difficulty::Nightmare: scaling.speedFactor = 3; scaling.healthFactor = 4.5f; break;
    default: break;  // a stored number that names no difficulty
  }
  return scaling;
}

EnemyScaling EnemyScaling::Current(const GameManager* manager) {
  // Without a game manager, enemies get the easiest setting and the default floor.
  if (!manager) return ForDifficulty(Difficulty::VeryEasy);
  FloorModifier floor;
  const int index = manager->currentFloorIndex;
  // An index outside the list keeps the default modifier: with four floors, -1 and 4 both do.
  if (index >= 0 && index < static_cast<int>(manager->floorModifiers.size())) floor = manager->floorModifiers[static_cast<size_t>(index)];
  return ForDifficulty(manager->selectedDifficulty, floor);
}

EnemyScaling EnemyScaling::Current() { return Current(GameManager::instance()); }

}  // namespace game
