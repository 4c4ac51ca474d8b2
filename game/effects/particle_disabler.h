#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Removes a one-off particle effect once its particles have all died.
class ParticleDisabler : public engine::Behaviour {
  UC_COMPONENT(ParticleDisabler, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

private:
  engine::Ref<engine::ParticleSystem> particle;
};

}  // namespace game
