#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_scale.h"

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("referenceResolution", referenceResolution, Range(1, 16384));
  v("matchWidthOrHeight", matchWidthOrHeight, Range(0, 1));
  v("sortingOrder", sortingOrder, Range(-32768, 32767));
  v("fitSize", fitSize, Range(0, 16384));
}

float Canvas::ScaleFactor(Vector2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  // Blended in log space, so a screen twice as wide and half as high keeps the scale at 1.
  float byWidth = std::log2(screenSize.x / referenceResolution.x);
  float byHeight = std::log2(screenSize.y / referenceResolution.y);
  float match = math::Clamp01(matchWidthOrHeight);
  float scale = std::exp2(byWidth + (byHeight - byWidth) * match) * UiScale::Get(world());
  if (fitSize.x > 0) scale = std::min(scale, screenSize.x / fitSize.x);
  if (fitSize.y > 0) scale = std::min(scale, screenSize.y / fitSize.y);
  return scale;
}

}  // namespace engine
