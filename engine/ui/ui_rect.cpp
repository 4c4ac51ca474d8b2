/*
 * Works out a widget's screen rect by recursing up through the parents, then applying its own
 * anchors, offset and size to the parent's result. Nothing is cached.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/game_object.h"

namespace engine {

void UIRect::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("anchorMin", anchorMin, Range(0, 1));
  v("anchorMax", anchorMax, Range(0, 1));
  v("pivot", pivot, Range(-1, 2));
  v("anchoredPosition", anchoredPosition, Range(-100000, 100000));
  v("sizeDelta", sizeDelta, Range(-100000, 100000));
}

void UIRect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

Canvas* UIRect::canvas() const { return GetComponentInParent<Canvas>(); }

ScreenRect UIRect::ComputeScreenRect(Vector2 screenSize) const {
  const ScreenRect screen{{0, 0}, screenSize};
  // The canvas object ends the recursion.
  if (GetComponent<Canvas>()) return screen;
  const Canvas* owner = canvas();
  const float scale = owner ? owner->ScaleFactor(screenSize) : 1.0f;

  // Stays the whole screen when there is no parent or the parent has no UIRect.
  ScreenRect parentRect = screen;
  if (Transform* parent = transform().parent()) {
    if (const UIRect* parentUi = parent->gameObject().GetComponent<UIRect>()) {
      parentRect = parentUi->ComputeScreenRect(screenSize);
    }
  }
  const Vector2 anchorLow = parentRect.min + parentRect.size * anchorMin;
  const Vector2 anchorHigh = parentRect.min + parentRect.size * anchorMax;
  ScreenRect rect;
  rect.size = (anchorHigh - anchorLow) + sizeDelta * scale;
  const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
  // With a parent 800 wide from 0, the default fields and scale 2, the width is 0 + 100 * 2 = 200,
  // the pivot lands at 400 and the left edge at 400 - 100 = 300.
  rect.min = pivotPoint - rect.size * pivot;
  return rect;
}

}  // namespace engine
