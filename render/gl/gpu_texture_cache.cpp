/*
 * Maps each picture's address to a GL texture, uploading on the first Get and handing back the
 * same name afterwards. A weak_ptr beside the name tells whether the address still belongs to the
 * same picture. The constructor uploads the white pixel at once, so the GL context must be current
 * from construction to destruction.
 */
#include "render/gl/gpu_texture_cache.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render_data/texture.h"

namespace render {

namespace {

// Leaves the new texture bound to GL_TEXTURE_2D on the active unit, so a Get that uploads changes
// the caller's binding.
unsigned UploadRgba(int width, int height, const uint8_t* pixels, bool repeat) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Must follow the upload of level 0, from which the smaller levels are made; the mipmap filter
  // below needs them all.
  glGenerateMipmap(GL_TEXTURE_2D);
  // One mip level a lookup: half the cost of blending two under software rendering, and the
  // low-poly look hides the steps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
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
