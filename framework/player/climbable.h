#pragma once

// A ladder. Its collider is what the player looks at to interact with it; interacting starts the
// player's climb activity, during which the controller moves in free movement with the climb
// input. The climb ends when the player is carried off the top or the bottom of the ladder's
// collider, or jumps.

#include "engine/core/behaviour.h"

namespace fw {

class LocalPlayer;

class Climbable : public engine::Behaviour {
  UC_COMPONENT(Climbable, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;

  // Called when the player interacts with it: starts the climb. False when the climb could not
  // start.
  bool Interact(LocalPlayer& player);
  // Whether a point lies within the ladder's reach: its collider's bounds, widened by `sideways`
  // across and by `vertical` up and down.
  bool Reaches(engine::Vector3 point, float sideways, float vertical) const;
};

}  // namespace fw
