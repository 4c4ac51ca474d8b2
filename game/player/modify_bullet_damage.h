#pragma once

#include "engine/core/behaviour.h"
#include "framework/weapons/effect_bullet.h"

namespace game {

// A bullet's own share of the Damage skill: when it starts it adds damageCoefcient a Damage level
// to its effect bullet, on top of the bonus every effect bullet takes.
class ModifyBulletDamage : public engine::Behaviour {
  UC_COMPONENT(ModifyBulletDamage, engine::Behaviour)

public:
  engine::Ref<fw::EffectBullet> bullet;
  float damageCoefcient = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
