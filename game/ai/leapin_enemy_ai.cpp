/*
 * Chooses between leaping, striking and chasing. The chase polls PlayerClose each frame, while the
 * ends of a turn and of an attack choose afresh from the current distance.
 */
#include "game/ai/leapin_enemy_ai.h"

#include "game/ai/ai_states.h"

namespace game {

void LeapinEnemyAI::Fields(engine::FieldVisitor& v) {
  AIStateMachine::Fields(v);
  v("mask", mask);
}

void LeapinEnemyAI::Start() { ChangeState(AIStates::chasePlayer); }

bool LeapinEnemyAI::LeapPossible() {
  const float d = DistanceToPlayer();
  // Both limits are inside the range. This cheap test comes first and spares the sweep below.
  if (d < leapMinRange || d > leapMaxRange) return false;
  // The angle is taken in space, so a height difference counts towards it, unlike in TurnToAttack.
  if (engine::math::Angle(playerPosition() - transform().position(), transform().forward()) > minimumAttackAngle) return false;
  return viewClear();
}

bool LeapinEnemyAI::viewClear() {
  if (!rb || !playerTransform) return false;
  engine::RaycastHit hit;
  // A sweep that meets nothing is no view either: the "Trigger" object has to be hit.
  if (!rb->SweepTest(playerPosition() - transform().position(), hit)) return false;
  return hit.collider && hit.collider->gameObject().name() == "Trigger";
}

// The leap is tried first, so it wins where the two ranges overlap. The result is true even when
// no state was chosen; ChasePlayer ignores it, but TimedChasePlayer would end its chase on it.
bool LeapinEnemyAI::PlayerClose() {
  if (LeapPossible()) {
    ChangeState(AIStates::leapAttack);
  } else if (DistanceToPlayer() <= closeProximityDistance) {
    ChangeState(AIStates::turnToAttack);
  }
  return true;
}

// No leap is tried here; a player who got away during the turn is chased first.
void LeapinEnemyAI::TurnFinished() {
  if (DistanceToPlayer() <= closeProximityDistance) {
    ChangeState(AIStates::meleeAttack);
  } else {
    ChangeState(AIStates::chasePlayer);
  }
}

void LeapinEnemyAI::AttackFinished() {
  if (LeapPossible()) {
    ChangeState(AIStates::leapAttack);
  } else if (DistanceToPlayer() <= closeProximityDistance) {
    ChangeState(AIStates::turnToAttack);
  } else {
    ChangeState(AIStates::chasePlayer);
  }
}

}  // namespace game
