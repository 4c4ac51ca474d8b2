/*
 * Keeps one size factor per world: Of adds the system when it is absent, while Get only reads.
 */
#include "engine/ui/ui_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiScale& UiScale::Of(World& world) {
  if (auto* scale = world.system<UiScale>()) return *scale;
  return *world.AddSystem(std::make_unique<UiScale>());
}

float UiScale::Get(const World* world) {
  const UiScale* scale = world ? world->system<UiScale>() : nullptr;
  return scale ? scale->scale() : 1.0f;
}

// NaN is caught first because clamp's comparisons would let it through.
void UiScale::Set(float scale) { scale_ = std::isnan(scale) ? 1.0f : std::clamp(scale, kMin, kMax); }

}  // namespace engine
