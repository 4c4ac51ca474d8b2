#pragma once

// Where the window hands its fingers to the rig (the mouse counts as one more finger). Points are
// screen pixels, origin bottom-left, for a screen of `screenSize`. A finger that comes down on an
// on-screen control is that control's until it lifts, wherever it moves.

#include "engine/math/math.h"

namespace engine {
class World;
}

namespace rig {

// True when an on-screen control took the finger; otherwise the press is the window's to give to
// the engine's UI (engine::UIClick).
bool FingerDown(engine::World& world, int finger, engine::Vector2 point, engine::Vector2 screenSize);
void FingerMoved(engine::World& world, int finger, engine::Vector2 point, engine::Vector2 screenSize);
void FingerUp(engine::World& world, int finger, engine::Vector2 point, engine::Vector2 screenSize);

}  // namespace rig
