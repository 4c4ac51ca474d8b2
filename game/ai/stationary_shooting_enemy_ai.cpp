/*
 * Alternates turning and attacking, with sight of the player as the condition for each attack.
 */
#include "game/ai/stationary_shooting_enemy_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void StationaryShootingEnemyAI::Start() { ChangeState(AIStates::turnToAttack); }

void StationaryShootingEnemyAI::TurnFinished() {
  // The turn state stays active, and asks again each frame while it is aligned or out of time.
  if (!PlayerVisible()) return;
  if (AIStateMachine::PlayerClose()) {
    ChangeState(AIStates::meleeAttack);
  } else {
    ChangeState(AIStates::rangedAttack);
  }
}

void StationaryShootingEnemyAI::AttackFinished() { ChangeState(AIStates::turnToAttack); }

}  // namespace game
