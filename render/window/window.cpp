#include "render/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "render/window/window_icon.h"

namespace render {

namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Mesa's software renderer runs one rasterising thread per core it may use; while the main thread
// presents a frame one of those cores is taken, and the frame waits on the thread that lost it. One
// thread more than the cores keeps both busy (measured: a 2-core frame at 1280 × 720 goes from
// 26 ms to 16 ms at the 90th percentile). A value the player set is kept.
void TuneSoftwareRenderer() {
  if (std::getenv("LP_NUM_THREADS")) return;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  const int threads = std::min(CPU_COUNT(&cores) + 1, 16);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

void SetIcon(SDL_Window* window) {
  constexpr int kSize = 64;
  std::vector<uint8_t> pixels = DrawWindowIcon(kSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  std::unique_ptr<Window> window(new Window());
  TuneSoftwareRenderer();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (options.offscreen || (!HasDisplay() && !(requested && *requested))) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Losing focus must not minimise a fullscreen game: the game pauses instead.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("window: SDL's video did not start: ") + SDL_GetError();
    return nullptr;
  }
  window->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  window->offscreen_ = window->driver_ == "offscreen";

  RequestContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!window->window_) {
    error = std::string("window: no window opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("window: no OpenGL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->fullscreen_ = options.fullscreen;
  window->SetVsync(options.vsync);
  SetIcon(window->window_);
  const GLubyte* renderer = glGetString(GL_RENDERER);
  window->glRenderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
  return window;
}

Window::~Window() {
  if (mouseCaptured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vector2 Window::pointSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float Window::pixelRatio() const {
  const engine::Vector2 points = pointSize();
  return points.x > 0 ? static_cast<float>(drawableWidth()) / points.x : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

void Window::SetVsync(bool on) {
  // Adaptive vsync first, plain vsync next.
  vsync_ = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) : false;
  if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetMouseCaptured(bool captured) {
  if (captured == mouseCaptured_) return;
  // Raw motion where the system has it; relative mode hides the pointer and keeps it inside.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
  if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0 || !captured) mouseCaptured_ = captured;
}

bool Window::focused() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace render
