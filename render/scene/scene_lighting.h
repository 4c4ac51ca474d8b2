#pragma once

// The lights of a frame as the shaders take them: every directional light first, then the point
// and spot lights nearest the camera, at most kMaxLights in all. A light with `flicker` wavers in
// brightness by game time, each at its own pace, as a torch flame does; the scene keeps its
// intensity as set.

#include <vector>

#include "engine/math/math.h"

namespace engine {
class Light;
}  // namespace engine

namespace render {

class SceneLighting {
public:
  static constexpr int kMaxLights = 8;

  // The frame's lights are offered one by one (Add, for every light on an active object), then
  // Select picks those that reach the frame as seen from `eye` at game time `time`.
  void Clear();
  void Add(const engine::Light& light);
  void Select(engine::Vector3 eye, float time);
  // Brightness factor of a flickering light at `time` seconds: 1 + flicker × a smooth wave in
  // -1..1, so flicker 1 swings from dark to twice as bright.
  static float FlickerFactor(float flicker, float time, float phase);

  int count() const { return count_; }
  // Per light: xyz position (point, spot) or the direction light travels (directional); w is 0
  // for directional, 1 otherwise.
  const engine::Vector4* positions() const { return positions_; }
  // rgb = colour × intensity × flicker; a = 1 / range², for the shader's falloff.
  const engine::Vector4* colors() const { return colors_; }
  // xyz = spot direction, w = cosine of the half cone; w below -1 for lights that are no spot.
  const engine::Vector4* spots() const { return spots_; }

private:
  struct Candidate {
    const engine::Light* light;
    float distance;
    size_t order;
  };
  std::vector<Candidate> candidates_;
  engine::Vector4 positions_[kMaxLights];
  engine::Vector4 colors_[kMaxLights];
  engine::Vector4 spots_[kMaxLights];
  int count_ = 0;
};

}  // namespace render
