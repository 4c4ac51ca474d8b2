/*
 * Triggers the stomp once, then only waits for the machine's timer.
 */
#include "game/ai/states/stomp_attack.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void StompAttack::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  sm.SetAnimatorTrigger("StompAttack");
}

void StompAttack::UpdateState(AIStateMachine& sm) {
  sm.timer += sm.deltaTime();
  // LeapAttack uses leapTime too, so changing it alters both attacks.
  if (sm.timer > sm.leapTime) sm.AttackFinished();
}

}  // namespace game
