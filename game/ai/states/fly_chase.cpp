/*
 * Moves the body directly instead of through a navigation agent: the avoidance agent supplies each
 * step, and the facing follows its velocity. Without that agent the enemy hovers in place until
 * the time is up.
 */
#include "game/ai/states/fly_chase.h"

#include "engine/core/world.h"
#include "game/ai/ai_state_machine.h"

namespace game {

void FlyChase::EnterState(AIStateMachine& sm) {
  AIState::EnterState(sm);
  sm.SetAnimatorBool("Run", true);
}

void FlyChase::UpdateState(AIStateMachine& sm) {
  const float dt = sm.deltaTime();
  if (sm.timer < sm.movementTime) {
    // Rolled per frame, so shouts come more often at higher frame rates.
    if (sm.world()->random().Range(0, 999) == 0) sm.PlayRunningVoice();
    if (sm.rvoController) {
      engine::LocalAvoidanceAgent& steering = *sm.rvoController;
      engine::Transform& body = sm.transform();
      // The target is renewed before the step is calculated, so the steering works from the
      // player's present position.
      steering.SetTarget(sm.playerPosition(), kSpeed, kMaximumSpeed);
      body.SetPosition(body.position() + steering.CalculateMovementDelta(body.position(), dt));
      const engine::Vector3 heading = engine::math::Normalized(steering.velocity());
      // The turn is capped per frame: at a dt of 0.02 it is at most 0.1 radian, about 5.7 degrees.
      const engine::Vector3 facing = engine::math::RotateTowards(body.forward(), heading, kTurnRate * dt, 0);
      body.SetRotation(engine::math::LookRotation(facing, engine::math::kUp));
    }
  } else {
    sm.ChaseFinished();
  }
  sm.timer += dt;
}

void FlyChase::ExitState(AIStateMachine& sm) { sm.SetAnimatorBool("Run", false); }

}  // namespace game
