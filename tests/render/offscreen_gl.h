#pragma once

// One offscreen OpenGL window shared by the render tests: SDL's offscreen driver over EGL, so the
// tests draw real frames on a machine without a display.

#include <memory>

#include "render/renderer.h"
#include "render/window/window.h"

namespace render::testing {

struct OffscreenGl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

// Opened on first use at 320 × 180 points; the test fails when it cannot open.
OffscreenGl& SharedGl();

}  // namespace render::testing
