/*
 * Pursues the player until time or closeness ends the chase. A kind may answer ChaseFinished
 * without switching state, and then the pursuit continues.
 */
#include "game/ai/states/timed_chase_player.h"

#include "engine/core/world.h"
#include "game/ai/ai_state_machine.h"

namespace game {

void TimedChasePlayer::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  sm.SetAnimatorBool("Run", true);
}

void TimedChasePlayer::UpdateState(AIStateMachine& sm) {
  HeadForPlayer(sm);
  sm.timer += sm.deltaTime();
  if (sm.world()->random().Range(0, 99) == 0) sm.PlayRunningVoice();  // a shout about once in 99 frames
  // Time is tested first, so once it is up PlayerClose is no longer called from here.
  if (sm.timer >= sm.movementTime) {
    sm.ChaseFinished();
  } else if (sm.PlayerClose()) {
    sm.ChaseFinished();
  }
}

void TimedChasePlayer::ExitState(AIStateMachine& sm) {
  sm.SetAnimatorBool("Run", false);
  // Otherwise the path set while chasing could carry the enemy on into its turn or attack.
  sm.StopAgent();
}

}  // namespace game
