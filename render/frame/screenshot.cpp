/*
 * Reads the framebuffer into memory as RGBA bytes and writes such a picture out as a PNG. Rows
 * stay in OpenGL's bottom-up order throughout, for At as well, and are turned over only during
 * encoding.
 */
#include "render/frame/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/files/atomic_file.h"

namespace render {

Picture::Pixel Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes a pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) *
  // 4 = 92.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Picture ReadFramebuffer(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows are packed without padding, which is the layout that the buffer's size and At count on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
  for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;  // the window is opaque
  return picture;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "screenshot: nothing was drawn to write to " + path;
    return false;
  }
  // OpenGL's rows run bottom to top, a PNG's top to bottom.
  stbi_flip_vertically_on_write(1);
  std::string png;
  // Captures nothing, so it converts to the plain function pointer stb needs; the string arrives
  // through the context. It appends because the data may come in several pieces.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0) {
    error = "screenshot: the picture could not be encoded for " + path;
    return false;
  }
  std::string problem;
  if (engine::WriteFileAtomically(path, png, problem)) return true;
  error = "screenshot: " + problem;
  return false;
}

}  // namespace render
