#pragma once

// The picture last drawn, read back from the framebuffer.

#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows bottom to top, as OpenGL reads them

  // The pixel at (x, y), origin bottom-left; {0,0,0,0} outside the picture.
  struct Pixel {
    uint8_t r, g, b, a;
  };
  Pixel At(int x, int y) const;
};

// Reads the current framebuffer (call before the swap).
Picture ReadFramebuffer(int width, int height);
// Writes a PNG, top row first; false with the reason in `error`.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace render
