#pragma once

// The player's travelling projectile (plasma, launched grenades): it flies straight along its own
// forward axis and, when the sphere of radius 0.2 swept over a frame's step touches something,
// leaves its explosion where it struck and is gone. The sweep covers the whole step, so a fast
// projectile cannot pass through a thin wall between two frames.

#include "engine/core/behaviour.h"

namespace game {

class PlayerProjectile : public engine::Behaviour {
  UC_COMPONENT(PlayerProjectile, engine::Behaviour)

public:
  static constexpr float kRadius = 0.2f;

  float speed = 20;  // metres per second
  engine::Ref<engine::GameObject> explosion;  // a template

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
