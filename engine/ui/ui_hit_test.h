#pragma once

#include "engine/math/math.h"

namespace engine {

class Selectable;
class World;

// The widget a press at `screenPoint` (pixels, origin bottom-left) lands on: the topmost pointer
// target under the point — canvases by sorting order, then later in the hierarchy over earlier —
// among active, enabled widgets. A target that belongs to no interactable widget (a covering
// image, a disabled button) swallows the press: the result is then null.
Selectable* UIHitTest(World& world, Vector2 screenPoint, Vector2 screenSize);

// Hit-tests and presses the widget found. Returns it, or null when nothing reacted.
Selectable* UIClick(World& world, Vector2 screenPoint, Vector2 screenSize);

}  // namespace engine
