#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// A rectangle on the screen in pixels: origin at the bottom-left corner, y up.
struct ScreenRect {
  Vector2 min{0, 0};
  Vector2 size{0, 0};

  Vector2 max() const { return min + size; }
  Vector2 center() const { return min + size * 0.5f; }
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

// The root of a screen overlay. Its rect is the whole screen; the layout below it is written in
// reference pixels and scaled so that a design for one resolution fits any aspect ratio.
class Canvas final : public Component {
  UC_COMPONENT(Canvas, Component)

public:
  void Fields(FieldVisitor& v) override;

  Vector2 referenceResolution{1920, 1080};
  // 0 scales with the screen's width, 1 with its height, in between a blend of the two.
  float matchWidthOrHeight = 0.5f;
  // Canvases with a higher order are drawn over (and hit before) lower ones.
  int sortingOrder = 0;
  // Reference pixels that must stay whole on any screen, centred (0 on an axis: no bound): on a
  // screen too narrow or too low for them at the blended scale, the scale shrinks until they fit,
  // so a wide panel holds in portrait and on small screens.
  Vector2 fitSize{0, 0};

  // Screen pixels per reference pixel for a screen of that size, times the world's UiScale.
  float ScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
