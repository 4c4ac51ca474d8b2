/*
 * A timed run that sets speed, animation and contact volume on entry and undoes them on exit. The
 * waypoint must be chosen before the state is entered.
 */
#include "game/ai/states/charge.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void Charge::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  if (sm.agent) {
    // This scales the current speed, so without the reset on exit charges would compound: a factor
    // of 3 would give 3, then 9 times the speed.
    sm.agent->speed = sm.speedMultiplicationValue * sm.agent->speed;
    sm.agent->SetDestination(sm.waypoint);
  }
  sm.SetAnimatorBool("Charge", true);
  sm.PlayMeleeVoice();
  if (sm.chargeCollider) sm.chargeCollider->SetEnabled(true);
}

void Charge::UpdateState(AIStateMachine& sm) {
  sm.timer += sm.deltaTime();
  // The animation follows real movement, so a blocked enemy stops its running clip while the timer
  // goes on.
  if (sm.agent) sm.SetAnimatorBool("Charge", engine::math::SqrMagnitude(sm.agent->velocity()) > 0);
  if (sm.timer >= sm.chargeTime) sm.AttackFinished();
}

void Charge::ExitState(AIStateMachine& sm) {
  if (sm.agent) sm.agent->speed = sm.agenInitialSpeed;
  sm.SetAnimatorBool("Charge", false);
  if (sm.chargeCollider) sm.chargeCollider->SetEnabled(false);
}

}  // namespace game
