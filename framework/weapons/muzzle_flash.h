#pragma once

// The flash at a weapon's muzzle: Shoot shows its object for flashDuration seconds of game time,
// then it hides itself again.

#include "engine/core/behaviour.h"

namespace fw {

class MuzzleFlash : public engine::Behaviour {
  UC_COMPONENT(MuzzleFlash, engine::Behaviour)

public:
  float flashDuration = 0.05f;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  void Shoot();
  bool showing() const { return timeLeft_ > 0; }

private:
  float timeLeft_ = 0;
};

}  // namespace fw
