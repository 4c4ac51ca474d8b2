#include "render/gl/gpu_texture_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render_data/texture.h"

namespace render {

namespace {

// The next mip level of an RGBA image: each texel the mean of the (up to) four it covers, rounded.
// Made here rather than by the driver: under software rendering the driver's first mipmap costs
// a shader compile of most of a tenth of a second, right on the way to the first picture.
std::vector<uint8_t> HalfSize(const uint8_t* pixels, int width, int height, int& halfWidth, int& halfHeight) {
  halfWidth = std::max(1, width / 2);
  halfHeight = std::max(1, height / 2);
  std::vector<uint8_t> half(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight) * 4);
  for (int y = 0; y < halfHeight; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < halfWidth; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const auto at = [&](int px, int py) { return pixels + (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4; };
      const uint8_t* a = at(x0, y0);
      const uint8_t* b = at(x1, y0);
      const uint8_t* c = at(x0, y1);
      const uint8_t* d = at(x1, y1);
      uint8_t* out = &half[(static_cast<size_t>(y) * static_cast<size_t>(halfWidth) + static_cast<size_t>(x)) * 4];
      for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return half;
}

unsigned UploadRgba(int width, int height, const uint8_t* pixels, bool repeat) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  std::vector<uint8_t> level;
  for (int mip = 1; pixels && (width > 1 || height > 1); ++mip) {
    int halfWidth = 0, halfHeight = 0;
    level = HalfSize(pixels, width, height, halfWidth, halfHeight);
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, halfWidth, halfHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    width = halfWidth;
    height = halfHeight;
    pixels = level.data();
  }
  // One mip level a lookup: half the cost of blending two under software rendering, and the
  // low-poly look hides the steps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pixels ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

}  // namespace

GpuTextureCache::GpuTextureCache() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = UploadRgba(1, 1, white, true);
}

GpuTextureCache::~GpuTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

unsigned GpuTextureCache::Get(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return white_;
  Entry& entry = entries_[texture.get()];
  // A live picture is not compared by content, so later changes to its pixels are not uploaded.
  if (entry.id != 0 && entry.texture.lock() == texture) return entry.id;
  // The name belonged to a dead picture whose address was used again.
  if (entry.id != 0) glDeleteTextures(1, &entry.id);
  const auto& pixels = texture->pixels();
  // A recipe that failed to load makes one pixel of its first colour.
  const bool whole = pixels.size() == static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
  // GL reads width × height × 4 bytes from the pointer, so a full-size upload needs exactly that
  // many: 64 × 64 takes 16,384.
  entry.id = whole ? UploadRgba(texture->width, texture->height, pixels.data(), true)
                   : UploadRgba(1, 1, pixels.size() >= 4 ? pixels.data() : nullptr, true);
  entry.texture = texture;
  return entry.id;
}

void GpuTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      // erase returns the next valid iterator, so the loop must not advance again.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
