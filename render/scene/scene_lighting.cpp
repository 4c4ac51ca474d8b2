#include "render/scene/scene_lighting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/render_data/light.h"

namespace render {

void SceneLighting::Clear() { candidates_.clear(); }

void SceneLighting::Add(const engine::Light& light) {
  if (!light.enabled() || light.intensity <= 0) return;
  candidates_.push_back({&light, 0, candidates_.size()});
}

void SceneLighting::Select(engine::Vector3 eye, float time) {
  for (Candidate& c : candidates_) {
    // Directional lights sort first: they light everything.
    c.distance = c.light->lightType == engine::LightType::Directional
                     ? -1.0f
                     : engine::math::Distance(c.light->transform().position(), eye) - c.light->range;
  }
  // Ties keep scene order; std::sort with the order as a tie-break needs no scratch memory.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.order < y.order;
  });

  count_ = 0;
  for (const Candidate& candidate : candidates_) {
    if (count_ == kMaxLights) break;
    const engine::Light& light = *candidate.light;
    const engine::Transform& t = light.transform();
    const bool directional = light.lightType == engine::LightType::Directional;
    const engine::Vector3 p = directional ? t.forward() : t.position();
    positions_[count_] = {p.x, p.y, p.z, directional ? 0.0f : 1.0f};
    // Each light's own phase comes from where it stands, so two torches never flicker in step.
    const float phase = std::fmod(std::abs(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f), 100.0f);
    const float brightness = light.intensity * FlickerFactor(light.flicker, time, phase);
    const float range = std::max(light.range, 0.01f);
    colors_[count_] = {light.color.r * brightness, light.color.g * brightness, light.color.b * brightness,
                       1.0f / (range * range)};
    if (light.lightType == engine::LightType::Spot) {
      const engine::Vector3 d = t.forward();
      spots_[count_] = {d.x, d.y, d.z, std::cos(light.spotAngle * 0.5f * engine::math::kDeg2Rad)};
    } else {
      spots_[count_] = {0, 0, 0, -2};
    }
    ++count_;
  }
}

float SceneLighting::FlickerFactor(float flicker, float time, float phase) {
  if (flicker <= 0) return 1;
  // Three incommensurate sines: a slow sway with quick tremors on it, never quite repeating.
  const float t = time + phase;
  const float wave = 0.5f * std::sin(t * 7.3f) + 0.3f * std::sin(t * 17.9f + 1.3f) + 0.2f * std::sin(t * 31.1f + 2.1f);
  return std::max(0.0f, 1.0f + std::min(flicker, 1.0f) * wave);
}

}  // namespace render
