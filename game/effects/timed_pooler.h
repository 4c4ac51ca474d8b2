#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Sends a pooled effect back to the pool after a fixed time; a reused one counts afresh.
class TimedPooler : public engine::Behaviour {
  UC_COMPONENT(TimedPooler, engine::Behaviour)

public:
  float timeToDespawn = 0;  // seconds

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void OnDisable() override;

private:
  float currentTime = 0;
};

}  // namespace game
