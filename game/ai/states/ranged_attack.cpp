/*
 * Starts the shot's animation and then waits out the attack time without turning the enemy.
 */
#include "game/ai/states/ranged_attack.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void RangedAttack::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  // Noted once on entry; later movement of the player does not change it here.
  sm.lastPlayerSighting = sm.playerPosition();
  sm.SetAnimatorTrigger("RangeAttack");
}

void RangedAttack::UpdateState(AIStateMachine& sm) {
  sm.timer += sm.deltaTime();
  if (sm.timer > sm.rangedAttackTime) sm.AttackFinished();
}

}  // namespace game
