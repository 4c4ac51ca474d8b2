#pragma once

// How strong the enemies of this floor are. The chosen difficulty multiplies an enemy's walking
// speed and its health; the floor's modifier adds flat amounts to speed, turning rate, health and
// attack damage. The damage an attack carries is never scaled by difficulty: the player's own
// intake applies the difficulty to every hit it takes.
//
// Each raise is applied once per object, with the difficulty and floor current at that moment:
// speed when an enemy's mind is created, health when its damage handler is created, swing damage
// when the enemy is created and projectile damage on a projectile's first frame (a pooled
// projectile keeps what it got the first time).

#include "game/common/enums.h"
#include "game/common/floor_modifier.h"

namespace game {

class GameManager;

struct EnemyScaling {
  float speedFactor = 1;
  float healthFactor = 1;
  FloorModifier floor;  // the current floor's amounts

  // The factors of a difficulty; a value outside the five gives no factor.
  static EnemyScaling ForDifficulty(Difficulty difficulty, const FloorModifier& floor = {});
  // The selected difficulty and the current floor's modifier of the game manager. Without a
  // manager, or on a floor the modifier list has no entry for, the floor adds nothing.
  static EnemyScaling Current(const GameManager* manager);
  static EnemyScaling Current();

  // A value multiplied by a factor, computed as value + value x (factor - 1).
  static float Multiply(float value, float factor) { return value + value * (factor - 1); }

  // The walking speed: the authored speed plus its random bonus, times the speed factor, plus the
  // floor's amount (the bonus is multiplied, the floor amount is not).
  float AgentSpeed(float authoredSpeed, float randomBonus) const {
    return Multiply(authoredSpeed + randomBonus, speedFactor) + floor.enemySpeed;
  }
  // Turning rate in radians per second: only the floor's amount is added.
  float TurnSpeed(float authoredTurnSpeed) const { return authoredTurnSpeed + floor.enemySpeed; }
  // The floor's amount is added before the factor, so it is multiplied too.
  float MaxHealth(float authoredHealth) const { return Multiply(authoredHealth + floor.enemyHealth, healthFactor); }
  float AttackDamage(float authoredDamage) const { return authoredDamage + floor.enemyDamage; }
};

}  // namespace game
