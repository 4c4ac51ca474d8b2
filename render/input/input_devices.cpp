#include "render/input/input_devices.h"

#include <SDL.h>

#include "engine/core/world.h"
#include "render/window/window.h"

namespace render {

InputDevices::InputDevices(Window& window) : window_(window) {}

bool InputDevices::Poll(engine::World& world) {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) open = Handle(world, event) && open;
  return open;
}

bool InputDevices::Handle(engine::World& world, const SDL_Event& event) {
  const engine::Vector2 size = window_.pointSize();
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.Leave();
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        pointer_.Move(world, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, size);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        pointer_.Press(world, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, size);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        pointer_.Release(world, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, size);
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace render
