/*
 * Lets a ladder hand itself to the player as the thing to climb and tests whether a point is still
 * near its collider.
 */
#include "framework/player/climbable.h"

#include "engine/physics/collider.h"
#include "framework/player/local_player.h"

namespace fw {

void Climbable::Fields(engine::FieldVisitor& v) { Behaviour::Fields(v); }

bool Climbable::Interact(LocalPlayer& player) {
  // Set before the attempt because climb's start condition requires a climbable; a refusal takes
  // it back.
  player.SetClimbable(this);
  if (player.climb.TryStart(player.interact.fromPlayerInput())) return true;
  player.SetClimbable(nullptr);
  return false;
}

bool Climbable::Reaches(engine::Vector3 point, float sideways, float vertical) const {
  const engine::Collider* collider = GetComponent<engine::Collider>();
  if (!collider) return false;
  engine::Vector3 min, max;
  collider->GetBounds(min, max);
  const engine::Vector3 m(sideways, vertical, sideways);
  return glm::all(glm::greaterThanEqual(point, min - m)) && glm::all(glm::lessThanEqual(point, max + m));
}

}  // namespace fw
