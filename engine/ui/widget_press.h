#pragma once

// Pressing a widget. Every press of a button, toggle or slider goes through PressWidget: a
// player's click or tap, an input script's click and the autopilot's, so one observer sees all
// that the UI is given (a demo records it).

#include <functional>

#include "engine/math/math.h"

namespace engine {

class Selectable;
class World;

// Presses `widget` at `screenPoint` (pixels, origin bottom-left) of a screen of `screenSize`.
void PressWidget(Selectable& widget, Vector2 screenPoint, Vector2 screenSize);

// Told of each press in `world`, with where it fell in the widget's rect (0..1 across and up).
using WidgetPressObserver = std::function<void(const Selectable& widget, Vector2 pointInWidget)>;
// Replaces the observer of `world`; none stops it.
void ObserveWidgetPresses(World& world, WidgetPressObserver observer);

}  // namespace engine
