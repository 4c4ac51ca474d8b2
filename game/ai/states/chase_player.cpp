/*
 * Renews the pursuit every frame, matches the animation to the agent's movement and then lets the
 * enemy's kind decide.
 */
#include "game/ai/states/chase_player.h"

#include "engine/core/world.h"
#include "game/ai/ai_state_machine.h"

namespace game {

void ChasePlayer::UpdateState(AIStateMachine& sm) {
  // A rare shout, never over the voice already sounding.
  if (sm.world()->random().Range(0, 99) == 0 && !(sm.voiceAudio && sm.voiceAudio->isPlaying())) sm.PlayRunningVoice();
  HeadForPlayer(sm);
  // The limit applies to the squared speed, so running starts at about 0.32 units per second.
  if (sm.agent) sm.SetAnimatorBool("Run", engine::math::SqrMagnitude(sm.agent->velocity()) >= 0.1f);
  // Kept last because it may switch state; setting "Run" afterwards could undo what ExitState
  // cleared.
  sm.PlayerClose();
}

void ChasePlayer::ExitState(AIStateMachine& sm) {
  sm.SetAnimatorBool("Run", false);
  sm.StopAgent();
}

}  // namespace game
