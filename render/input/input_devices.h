#pragma once

// Every device of the window feeding the game: the window's own events (close, focus, size), the
// mouse over the UI, and the play devices. Each device writes only to the rig's named controls
// and the engine's UI events.

#include "engine/math/math.h"
#include "render/input/ui_pointer.h"

union SDL_Event;

namespace engine {
class World;
}

namespace render {

class Window;

class InputDevices {
public:
  explicit InputDevices(Window& window);

  // Handles every pending event. False when the player closed the window.
  bool Poll(engine::World& world);
  // One event, as Poll hands them on (tests feed synthetic ones through Poll too).
  bool Handle(engine::World& world, const SDL_Event& event);

  PointerLook pointerLook() const { return pointer_.look(); }

private:
  Window& window_;
  UiPointer pointer_;
};

}  // namespace render
