#pragma once

#include "engine/core/behaviour.h"
#include "framework/weapons/weapon_shooter.h"

namespace game {

// Speeds a weapon's firing up for the speed power-up (twice as fast) and the fast-fingers rune (a
// tenth of the held-fire interval off both intervals), from the intervals the shooter had on its
// first frame, so the weapon returns to them when both end.
class UltraSpeedModifier : public engine::Behaviour {
  UC_COMPONENT(UltraSpeedModifier, engine::Behaviour)

public:
  engine::Ref<fw::WeaponShooter> shooter;  // the shooter on this object when unset

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  float tapFiringRate() const { return tapFiringRate_; }
  float firingRate() const { return firingRate_; }

private:
  float tapFiringRate_ = 0;
  float firingRate_ = 0;
};

}  // namespace game
