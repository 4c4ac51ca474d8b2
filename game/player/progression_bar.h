#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace game {

// The floor progress bar: one marker per floor, the current floor's marker blinking (in real
// time, so it blinks on while the game is paused) and every other marker hidden.
class ProgressionBar : public engine::Behaviour {
  UC_COMPONENT(ProgressionBar, engine::Behaviour)

public:
  std::vector<engine::Ref<engine::GameObject>> positions;
  float blinkFrequency = 0.2f;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

private:
  engine::GameObject* CurrentMarker() const;

  float timer_ = 0;
  bool show_ = true;
};

}  // namespace game
