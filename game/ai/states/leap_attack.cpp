#include "game/ai/states/leap_attack.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void LeapAttack::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  sm.SetAnimatorTrigger("Leap");
  sm.landed = false;
  if (!sm.agent) return;
  sm.agent->speed *= 2;
  sm.agent->SetDestination(sm.playerPosition());
}

void LeapAttack::UpdateState(AIStateMachine& sm) {
  sm.timer += sm.deltaTime();
  // The one state that goes on after its notification: the landing check still runs this frame.
  if (sm.timer >= sm.leapTime) sm.AttackFinished();
  if (sm.landed) return;
  if (sm.DistanceToPlayer() <= sm.closeProximityDistance) {
    if (sm.agent) {
      sm.agent->SetVelocity({0, 0, 0});
      sm.agent->ResetPath();
    }
    sm.landed = true;
  }
}

void LeapAttack::ExitState(AIStateMachine& sm) {
  if (sm.agent) sm.agent->speed = sm.agenInitialSpeed;
}

}  // namespace game
