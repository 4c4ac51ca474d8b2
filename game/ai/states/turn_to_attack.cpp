/*
 * Turns the body first and measures afterwards, so this frame's rotation already counts.
 */
#include "game/ai/states/turn_to_attack.h"

#include "game/ai/ai_state_machine.h"

namespace game {

void TurnToAttack::UpdateState(AIStateMachine& sm) {
  sm.timer += sm.deltaTime();
  if (sm.playerTransform) AlignBodyTo(*sm.playerTransform, sm);
  const engine::Vector3 p = sm.transform().position();
  const engine::Vector3 player = sm.playerPosition();
  // The player is moved to the enemy's own height, so someone on a ledge straight ahead of a level
  // enemy gives an angle of 0.
  const float angle = engine::math::Angle(engine::Vector3(player.x, p.y, player.z) - p, sm.transform().forward());
  if (angle <= sm.minimumAttackAngle || sm.timer >= sm.maximumTimeToTurn) {
    sm.lastPlayerSighting = player;
    sm.TurnFinished();
  }
}

}  // namespace game
