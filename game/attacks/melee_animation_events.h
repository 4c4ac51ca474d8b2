#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"

namespace game {

// The enemy's main melee hit, called by its swing clip as the event DoMeleeAttack: at that moment
// it looks for the player inside a box or a sphere around the weapon and hurts it once, however
// many of the player's colliders are inside. The damage grows with the floor.
class MeleeAnimationEvents : public engine::Behaviour {
  UC_COMPONENT(MeleeAnimationEvents, engine::Behaviour)

public:
  static constexpr int kSlots = 20;

  bool boxCheck = false;
  float sphereRadius = 0;
  engine::Vector3 boxDimensions{1, 1, 1};  // full size of the box
  engine::Ref<engine::Transform> meleeTransform;
  float damage = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void DoMeleeAttack();

private:
  std::array<engine::Collider*, kSlots> colliders{};  // the overlap's results, cleared after every test
};

}  // namespace game
