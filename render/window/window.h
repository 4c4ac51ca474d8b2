#pragma once

// The game's window and its OpenGL context: 3.3 core (the ES 3.0 subset is all the renderer
// uses), vsync where the system offers it, HiDPI aware. With no display to open a window on,
// SDL's offscreen driver renders through EGL instead, so pictures can still be taken.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/math.h"

struct SDL_Window;

namespace render {

struct WindowOptions {
  std::string title = "Undercroft";
  int width = 1280;   // in points
  int height = 720;
  bool fullscreen = false;  // at the desktop's resolution
  bool offscreen = false;   // draw to an offscreen surface even where there is a display
  bool vsync = true;
};

class Window {
public:
  // Null, with the reason in `error`, when neither a window nor an offscreen surface opens.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // The size the UI is laid out in and the mouse reports, in points.
  engine::Vector2 pointSize() const;
  // The size drawn at, in pixels (larger than pointSize on a HiDPI screen).
  int drawableWidth() const;
  int drawableHeight() const;
  // Pixels per point.
  float pixelRatio() const;

  void Swap();
  // Mouse captured: hidden and reporting raw relative motion, for looking around; released: a
  // pointer for menus.
  void SetMouseCaptured(bool captured);
  bool mouseCaptured() const { return mouseCaptured_; }
  bool focused() const;

  // Full screen at the desktop's resolution, or a window of the size it had.
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  // Vsync on (adaptive where offered) or off; where the system offers none it stays off and the
  // game paces itself.
  void SetVsync(bool on);
  bool vsync() const { return vsync_; }
  bool offscreen() const { return offscreen_; }
  const std::string& videoDriver() const { return driver_; }
  const std::string& glRenderer() const { return glRenderer_; }
  uint32_t id() const;

private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool fullscreen_ = false;
  bool offscreen_ = false;
  bool mouseCaptured_ = false;
  std::string driver_;
  std::string glRenderer_;
};

}  // namespace render
