#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Keeps a camera at 16:9 whatever the screen's shape, for views composed at that ratio.
class AspectRatioSetter : public engine::Behaviour {
  UC_COMPONENT(AspectRatioSetter, engine::Behaviour)

public:
  static constexpr float kAspect = 1.7777778f;
  void Start() override;
};

}  // namespace game
