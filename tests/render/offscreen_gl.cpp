#include "offscreen_gl.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace render::testing {

namespace {

// Mesa unloads its driver at exit, and LeakSanitizer then sees the driver's live allocations as
// leaks from an unknown module. Keeping the driver loaded keeps them reachable.
void PinMesaDriver() {
#ifdef UC_MESA_DRIVER
  dlopen(UC_MESA_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

}  // namespace

OffscreenGl& SharedGl() {
  static OffscreenGl gl = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PinMesaDriver();
    OffscreenGl opened;
    std::string error;
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    opened.window = Window::Open(options, error);
    EXPECT_NE(opened.window, nullptr) << error;
    if (opened.window) {
      opened.renderer = Renderer::Create(error);
      EXPECT_NE(opened.renderer, nullptr) << error;
    }
    return opened;
  }();
  return gl;
}

}  // namespace render::testing
