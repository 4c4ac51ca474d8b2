#pragma once

#include <array>

#include "engine/core/behaviour.h"

namespace fw {
class DamageHandler;
}

namespace game {

// Lava hurts every body with a damage handler standing in it, the player and enemies alike: one
// tick of `damage` every `damageTime` seconds. The clock runs whether or not anyone is in it, so
// stepping in is first felt at the next tick.
class LavaDamage : public engine::Behaviour {
  UC_COMPONENT(LavaDamage, engine::Behaviour)

public:
  // Shared by all lava.
  static inline float damageTime = 2;
  static inline float damage = 20;

  float timer = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerStay(engine::Collider& other) override;

private:
  // A body reaches the volume through each of its colliders; it is hurt once per physics step.
  static constexpr int kBodiesPerStep = 32;
  std::array<const fw::DamageHandler*, kBodiesPerStep> hurtThisStep_{};
  int hurtCount_ = 0;
};

}  // namespace game
