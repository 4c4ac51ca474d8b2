#pragma once

#include "engine/animation/legacy_animation.h"
#include "engine/core/behaviour.h"

namespace game {

// Plays the shotgun's "ShotgunFire" clip twice as fast under the speed power-up, and a tenth faster
// with the fast-fingers rune.
class UltraSpeedAnimationModifier : public engine::Behaviour {
  UC_COMPONENT(UltraSpeedAnimationModifier, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

private:
  engine::Ref<engine::LegacyAnimation> a_;
};

}  // namespace game
