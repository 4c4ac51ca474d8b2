/*
 * Turns anchors, pivot and offsets into a pixel rect by recursion: a rect first asks its parent
 * for its rect, up to the canvas object or a parent without a UIRect, where the whole screen is
 * used. Anchors are fractions of the parent and need no scale; offsets and sizes are multiplied by
 * the canvas's scale.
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
  // Where a widget goes on an upright screen is no part of play: replays hash the same either way.
  v("portraitLayout", portraitLayout, kFieldScreenShape);
  v("portraitAnchorMin", portraitAnchorMin, Range(0, 1), kFieldScreenShape);
  v("portraitAnchorMax", portraitAnchorMax, Range(0, 1), kFieldScreenShape);
  v("portraitPivot", portraitPivot, Range(-1, 2), kFieldScreenShape);
  v("portraitAnchoredPosition", portraitAnchoredPosition, Range(-100000, 100000), kFieldScreenShape);
  v("portraitSizeDelta", portraitSizeDelta, Range(-100000, 100000), kFieldScreenShape);
}

// The pivot is left alone, as it has no effect once offset and size are zero. The portrait
// placement is also unchanged.
void UIRect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

Canvas* UIRect::canvas() const { return GetComponentInParent<Canvas>(); }

ScreenRect UIRect::ComputeScreenRect(Vector2 screenSize) const {
  const ScreenRect screen{{0, 0}, screenSize};
  // Ends the recursion; the anchors and offsets on the canvas's own object are ignored.
  if (GetComponent<Canvas>()) return screen;
  const Canvas* owner = canvas();
  const float scale = owner ? owner->ScaleFactor(screenSize) : 1.0f;

  ScreenRect parentRect = screen;
  if (Transform* parent = transform().parent()) {
    // Only the direct parent is asked: if it has no UIRect, the screen is used even when a
    // grandparent has one.
    if (const UIRect* parentUi = parent->gameObject().GetComponent<UIRect>()) {
      parentRect = parentUi->ComputeScreenRect(screenSize);
    }
  }
  const bool portrait = UsesPortrait(screenSize);
  const Vector2 low = portrait ? portraitAnchorMin : anchorMin;
  const Vector2 high = portrait ? portraitAnchorMax : anchorMax;
  const Vector2 pivotAt = portrait ? portraitPivot : pivot;
  const Vector2 position = portrait ? portraitAnchoredPosition : anchoredPosition;
  const Vector2 size = portrait ? portraitSizeDelta : sizeDelta;

  const Vector2 anchorLow = parentRect.min + parentRect.size * low;
  const Vector2 anchorHigh = parentRect.min + parentRect.size * high;
  ScreenRect rect;
  rect.size = (anchorHigh - anchorLow) + size * scale;
  // Across a parent 1000 wide at 0, with anchors and pivot 0.5, size 200, position 10 and scale 2,
  // the width is 400, the pivot lands at 520 and the left edge at 320.
  const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivotAt + position * scale;
  rect.min = pivotPoint - rect.size * pivotAt;
  return rect;
}

}  // namespace engine
