#pragma once

#include "engine/core/behaviour.h"

namespace game {

// A weapon or body part that hurts, once, the player's "Trigger" volume when it touches it; then
// its own collider switches off until something (an animation) switches it on again.
class MeleeAttack : public engine::Behaviour {
  UC_COMPONENT(MeleeAttack, engine::Behaviour)

public:
  float Damage = 20;  // not raised by the floor

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
