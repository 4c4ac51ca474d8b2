#include "engine/ui/canvas.h"

#include <cmath>

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("sortingOrder", sortingOrder);
}

float Canvas::ScaleFactor(Vector2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  // Blended in log space, so a screen twice as wide and half as high keeps the scale at 1.
  float byWidth = std::log2(screenSize.x / referenceResolution.x);
  float byHeight = std::log2(screenSize.y / referenceResolution.y);
  float match = math::Clamp01(matchWidthOrHeight);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace engine
