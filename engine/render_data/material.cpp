#include "engine/render_data/material.h"

#include <cmath>

namespace engine {

void Material::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("color", color);
  v("emission", emission);
  v("rim", rim);
  v("texture", texture);
  v("flow", flow, Range(-10, 10));
  v("pulse", pulse, Range(0, 1));
  v("pulseRate", pulseRate, Range(0, 20));
  v("textureGlows", textureGlows);
}

float Material::GlowAt(float time) const {
  if (pulse <= 0) return 1;
  // Two sines a little apart in rate: a slow swell that never quite repeats.
  const float rate = pulseRate * 2 * math::kPi;
  const float wave = 0.7f * std::sin(time * rate) + 0.3f * std::sin(time * rate * 2.37f + 1.1f);
  return 1 + pulse * wave;
}

}  // namespace engine
