/*
 * Casts a ray along the body's own down axis each frame, then either lands on the hit or sinks one
 * more step.
 */
#include "game/ai/states/fall_down.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/ai/ai_state_machine.h"

namespace game {

void FallDown::UpdateState(AIStateMachine& sm) {
  engine::Transform& body = sm.transform();
  const engine::Vector3 down = -body.up();
  engine::RaycastHit hit;
  // The lift is added to the length as well, so the ray still ends 0.5 below the feet.
  if (engine::Physics::Raycast(*sm.world(), body.position() - down * kRayLift, down, hit, kReach + kRayLift, kGroundMask)) {
    // Raised before the body is set down, so its handler still sees the old position.
    sm.FallenDown();
    body.SetPosition(hit.point);
    return;
  }
  body.Translate({0, -sm.deltaTime(), 0}, engine::Space::Self);
}

}  // namespace game
