/*
 * Triggers the swing once, then tracks the player until the machine's timer passes the attack
 * time.
 */
#include "game/ai/states/melee_attack_state.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void MeleeAttackState::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  sm.SetAnimatorTrigger("Melee");
}

void MeleeAttackState::UpdateState(AIStateMachine& sm) {
  // With no player the turning is skipped, but the timer still runs and ends the attack.
  if (sm.playerTransform) AlignBodyTo(*sm.playerTransform, sm);
  sm.timer += sm.deltaTime();
  if (sm.timer > sm.meleeAttackTime) sm.AttackFinished();
}

}  // namespace game
