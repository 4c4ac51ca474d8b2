#pragma once

// Generated pictures live on the GPU once, uploaded on first use with mipmaps; uploads of
// pictures that no longer exist are freed by Sweep.

#include <memory>
#include <unordered_map>

namespace engine {
class Texture;
}

namespace render {

class GpuTextureCache {
public:
  GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;
  ~GpuTextureCache();

  // The GL texture of `texture` (uploaded now if needed); the plain white one for none.
  unsigned Get(const std::shared_ptr<engine::Texture>& texture);
  // One white pixel: what an untextured surface samples, so one shader serves both.
  unsigned white() const { return white_; }
  void Sweep();

private:
  struct Entry {
    std::weak_ptr<engine::Texture> texture;
    unsigned id = 0;
  };
  std::unordered_map<const engine::Texture*, Entry> entries_;
  unsigned white_ = 0;
};

}  // namespace render
