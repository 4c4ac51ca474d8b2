/*
 * Steps from chase to turn to attack as each state reports its end, judging distance after the
 * turn and after the attack.
 */
#include "game/ai/shoot_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void ShootAI::Start() { ChangeState(AIStates::timedChasePlayer); }

// Sight is not asked for, unlike in ShootAndMeleeAI, so a hidden player does not prolong the
// chase.
void ShootAI::ChaseFinished() { ChangeState(AIStates::turnToAttack); }

void ShootAI::TurnFinished() {
  if (AIStateMachine::PlayerClose()) {
    ChangeState(AIStates::meleeAttack);
  } else {
    ChangeState(AIStates::rangedAttack);
  }
}

void ShootAI::AttackFinished() {
  if (DistanceToPlayer() >= maximumAproachDistance) {
    ChangeState(AIStates::timedChasePlayer);
  } else {
    ChangeState(AIStates::turnToAttack);
  }
}

}  // namespace game
