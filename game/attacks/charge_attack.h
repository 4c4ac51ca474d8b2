#pragma once

#include "engine/core/behaviour.h"

namespace game {

// The contact volume of a charge (the machine's chargeCollider): while the player is inside it,
// the player is hurt once, and the volume switches itself off. The charge switches it on when it
// starts, so each charge can hit once, even a player already standing inside.
class ChargeAttack : public engine::Behaviour {
  UC_COMPONENT(ChargeAttack, engine::Behaviour)

public:
  float Damage = 0;  // not raised by the floor

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
