/*
 * Repeats turn and attack while the base class's closeness test holds, and otherwise returns to
 * the timed chase.
 */
#include "game/ai/shoot_and_melee_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void ShootAndMeleeAI::Start() { ChangeState(AIStates::timedChasePlayer); }

void ShootAndMeleeAI::ChaseFinished() {
  // An unseen player keeps the chase running past its time; the question returns each frame until
  // sight is regained.
  if (PlayerVisible()) ChangeState(AIStates::turnToAttack);
}

void ShootAndMeleeAI::TurnFinished() {
  if (AIStateMachine::PlayerClose()) {
    ChangeState(AIStates::meleeAttack);
  } else {
    ChangeState(AIStates::rangedAttack);
  }
}

void ShootAndMeleeAI::AttackFinished() {
  if (AIStateMachine::PlayerClose()) {
    ChangeState(AIStates::turnToAttack);
  } else {
    ChangeState(AIStates::timedChasePlayer);
  }
}

}  // namespace game
