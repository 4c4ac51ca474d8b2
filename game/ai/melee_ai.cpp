/*
 * Alternates chasing and striking by a single distance, closeProximityDistance, tested on each
 * chase frame and again after each attack.
 */
#include "game/ai/melee_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void MeleeAI::Start() { ChangeState(AIStates::chasePlayer); }

bool MeleeAI::PlayerClose() {
  if (DistanceToPlayer() <= closeProximityDistance) {
    StopAgent();
    ChangeState(AIStates::turnToAttack);
  }
  return true;
}

// Distance is not tested again: a finished turn leads to a swing even if the player has stepped
// away.
void MeleeAI::TurnFinished() { ChangeState(AIStates::meleeAttack); }

void MeleeAI::AttackFinished() {
  if (DistanceToPlayer() <= closeProximityDistance) {
    ChangeState(AIStates::turnToAttack);
  } else {
    ChangeState(AIStates::chasePlayer);
  }
}

}  // namespace game
