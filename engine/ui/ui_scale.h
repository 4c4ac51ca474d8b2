#pragma once

// The player's own size for every canvas of a world, laid over each canvas's fit to the screen:
// 1 is the layout as designed, 1.2 a fifth larger. A world nobody has set it on draws at 1.

#include "engine/core/world.h"

namespace engine {

class UiScale final : public WorldSystem {
public:
  static constexpr float kMin = 0.75f;
  static constexpr float kMax = 1.25f;

  // The scale of this world, made on first use.
  static UiScale& Of(World& world);
  // The scale of `world`; 1 for none or a world that never set one.
  static float Get(const World* world);

  float scale() const { return scale_; }
  // Held within kMin..kMax; not a number keeps 1.
  void Set(float scale);

private:
  float scale_ = 1;
};

}  // namespace engine
