/*
 * Decides when a chasing enemy turns, strikes or charges. ChargeLaneFree is asked before the turn
 * and again after it, because the lane depends on the enemy's facing and on where the player
 * stands by then.
 */
#include "game/ai/charge_ai.h"

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "game/ai/ai_states.h"

namespace game {

void ChargeAI::Start() { ChangeState(AIStates::chasePlayer); }

bool ChargeAI::ChargeLaneFree(engine::Vector3* chargePoint) {
  const float d = DistanceToPlayer();
  if (d < leapMinRange || d > leapMaxRange) return false;
  // With the enemy at z 0 facing along z and the player at z 8, the point sampled is z 13.
  const engine::Vector3 beyond = playerPosition() + transform().forward() * kChargeBeyondPlayer;
  engine::NavMeshHit hit;
  if (!engine::NavMesh::Of(*world()).SamplePosition(beyond, kChargePointReach, hit)) return false;
  if (chargePoint) *chargePoint = hit.position;
  return true;
}

bool ChargeAI::PlayerClose() {
  if (ChargeLaneFree() || DistanceToPlayer() <= closeProximityDistance) ChangeState(AIStates::turnToAttack);
  return true;
}

void ChargeAI::TurnFinished() {
  engine::Vector3 chargePoint;
  // Tested before the lane, so a strike wins where the two ranges overlap.
  if (DistanceToPlayer() <= closeProximityDistance) {
    ChangeState(AIStates::meleeAttack);
  } else if (ChargeLaneFree(&chargePoint)) {
    // Set before the change, because the charge state is entered inside ChangeState and heads for
    // waypoint.
    waypoint = chargePoint;
    ChangeState(AIStates::charge);
  } else {
    ChangeState(AIStates::chasePlayer);
  }
}

void ChargeAI::AttackFinished() {
  if (ChargeLaneFree() || DistanceToPlayer() <= closeProximityDistance) {
    ChangeState(AIStates::turnToAttack);
  } else {
    ChangeState(AIStates::chasePlayer);
  }
}

}  // namespace game
