/*
 * Opens an offscreen window, draws the world into it once and reads the pixels back while the
 * window still exists.
 */
#include "render/frame/offscreen_picture.h"

#include "render/renderer.h"
#include "render/window/window.h"

namespace render {

std::optional<Picture> DrawOffscreenPicture(engine::World& world, int width, int height, std::string& error) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  std::unique_ptr<Window> window = Window::Open(options, error);
  if (!window) return std::nullopt;
  // Declared after the window, so it is destroyed first, while the window is still there.
  std::unique_ptr<Renderer> renderer = Renderer::Create(error);
  if (!renderer) return std::nullopt;
  renderer->Draw(world, window->pointSize(), window->drawableWidth(), window->drawableHeight());
  return ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
}

}  // namespace render
