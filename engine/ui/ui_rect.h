#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"

namespace engine {

// Where a widget sits inside its parent's rect. The anchors are fractions (0..1) of the parent
// rect; `anchoredPosition` moves the pivot from the anchors' reference point and `sizeDelta` is
// added to the anchored span, both in reference pixels of the canvas. With both anchors at one point
// the size is `sizeDelta`; with anchors (0,0)-(1,1) and a zero sizeDelta the widget fills its parent.
//
// A widget with `portraitLayout` set has a second placement, the `portrait...` fields, taken in
// place of the first on a screen taller than wide: a phone held upright has room above and below
// the view rather than beside it. The layout stays a pure function of the screen's size. Code that
// moves a widget while playing writes the first placement, so a widget it moves has no second one
// (a joystick's knob, a list's pages); code that reads a size asks SizeDeltaOn.
class UIRect final : public Component {
  UC_COMPONENT(UIRect, Component)

public:
  void Fields(FieldVisitor& v) override;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  bool portraitLayout = false;
  Vector2 portraitAnchorMin{0.5f, 0.5f};
  Vector2 portraitAnchorMax{0.5f, 0.5f};
  Vector2 portraitPivot{0.5f, 0.5f};
  Vector2 portraitAnchoredPosition{0, 0};
  Vector2 portraitSizeDelta{100, 100};

  // Fills the parent rect exactly.
  void Stretch();

  // The canvas this widget is drawn on: the nearest one among its ancestors (itself included).
  Canvas* canvas() const;
  // True when a screen of that size takes the portrait placement.
  bool UsesPortrait(Vector2 screenSize) const { return portraitLayout && screenSize.y > screenSize.x; }
  // The `sizeDelta` a screen of that size lays the widget out with.
  Vector2 SizeDeltaOn(Vector2 screenSize) const { return UsesPortrait(screenSize) ? portraitSizeDelta : sizeDelta; }
  // The widget's rect for a screen of that size. A widget outside any canvas is laid out against
  // the whole screen at scale 1; the canvas's own object covers the whole screen.
  ScreenRect ComputeScreenRect(Vector2 screenSize) const;
};

}  // namespace engine
