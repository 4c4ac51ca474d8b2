#include "game/ai/ai_state.h"

#include "engine/core/transform.h"
#include "game/ai/ai_state_machine.h"

namespace game {

void AIState::EnterState(AIStateMachine& sm) { sm.timer = 0; }

void AIState::AlignBodyTo(const engine::Transform& target, AIStateMachine& sm) const {
  engine::Transform& body = sm.transform();
  const engine::Vector3 p = body.position();
  const engine::Vector3 t = target.position();
  // The target at the enemy's own height, so the enemy only ever turns about the vertical.
  const engine::Vector3 towards(t.x - p.x, 0, t.z - p.z);
  const engine::Vector3 facing = engine::math::RotateTowards(body.forward(), towards, sm.turnSpeed * sm.deltaTime(), 0);
  body.SetRotation(engine::math::LookRotation(facing, engine::math::kUp));
}

}  // namespace game

namespace game {

void AIState::HeadForPlayer(AIStateMachine& sm) const {
  if (!sm.agent || !sm.playerTransform) return;
  engine::NavMeshAgent& agent = *sm.agent;
  // As the agent stood after the last navigation step; asking for the way again below makes it pending.
  const bool atWaysEnd = agent.pathPartial() && !agent.pathPending() && engine::math::SqrMagnitude(agent.velocity()) < 0.01f;
  const bool reachable = agent.SetDestination(sm.playerTransform->position());
  if (!reachable || atWaysEnd) AlignBodyTo(*sm.playerTransform, sm);
}

}  // namespace game
