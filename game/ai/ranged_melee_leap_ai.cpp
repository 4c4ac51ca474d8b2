/*
 * Picks the attack by distance when the turn ends, and uses leapMaxRange both to end the chase and
 * to keep attacking.
 */
#include "game/ai/ranged_melee_leap_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void RangedMeleeLeapAI::Start() { ChangeState(AIStates::timedChasePlayer); }

bool RangedMeleeLeapAI::PlayerClose() { return DistanceToPlayer() <= leapMaxRange; }

void RangedMeleeLeapAI::ChaseFinished() {
  // While the player is unseen the chase simply goes on, and asks again on each frame its time is
  // up or the player is close.
  if (PlayerVisible()) ChangeState(AIStates::turnToAttack);
}

void RangedMeleeLeapAI::TurnFinished() {
  const float d = DistanceToPlayer();
  // Nearest band first: with limits of 2 and 8, distance 2 gives melee, 8 a leap and 8.1 a shot.
  if (d <= closeProximityDistance) {
    ChangeState(AIStates::meleeAttack);
  } else if (d <= leapMaxRange) {
    ChangeState(AIStates::leapAttack);
  } else {
    ChangeState(AIStates::rangedAttack);
  }
}

void RangedMeleeLeapAI::AttackFinished() {
  if (PlayerClose()) {
    ChangeState(AIStates::turnToAttack);
  } else {
    ChangeState(AIStates::timedChasePlayer);
  }
}

}  // namespace game
