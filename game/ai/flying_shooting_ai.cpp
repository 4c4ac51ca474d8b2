/*
 * Picks the next state whenever the current one reports its chase, turn or attack as finished;
 * nothing here runs per frame by itself.
 */
#include "game/ai/flying_shooting_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void FlyingShootingAI::Start() { ChangeState(AIStates::flyChase); }

void FlyingShootingAI::ChaseFinished() { ChangeState(AIStates::turnToAttack); }

void FlyingShootingAI::TurnFinished() {
  if (AIStateMachine::PlayerClose()) {
    ChangeState(AIStates::meleeAttack);
  } else {
    ChangeState(AIStates::rangedAttack);
  }
}

void FlyingShootingAI::AttackFinished() {
  // Exactly maximumAproachDistance already counts as far, so it flies after the player again.
  if (DistanceToPlayer() >= maximumAproachDistance) {
    ChangeState(AIStates::flyChase);
  } else {
    ChangeState(AIStates::turnToAttack);
  }
}

}  // namespace game
