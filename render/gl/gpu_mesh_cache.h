#pragma once

// Meshes live on the GPU once: the first draw of a mesh uploads it, later frames reuse the upload.
// A mesh rebuilt at run time (a combined mesh) is uploaded again when its size changes; uploads of
// meshes that no longer exist are freed by Sweep.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/math.h"

namespace engine {
class Mesh;
}

namespace render {

struct GpuMesh {
  unsigned vao = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
  // A sphere around every vertex, in the mesh's own space: what the renderer tests against the view.
  engine::Vector3 boundsCentre{0, 0, 0};
  float boundsRadius = 0;
  engine::Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};  // the box around it, in its own space
};

class GpuMeshCache {
public:
  // Vertex attributes every uploaded mesh binds: position, normal, uv. Attributes from
  // kFirstInstanceAttribute on are left to the caller's per-instance data.
  static constexpr unsigned kPositionAttribute = 0;
  static constexpr unsigned kNormalAttribute = 1;
  static constexpr unsigned kUvAttribute = 2;
  static constexpr unsigned kFirstInstanceAttribute = 3;

  GpuMeshCache() = default;
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // The upload of `mesh`, made now if needed; null for a mesh that cannot be drawn.
  const GpuMesh* Get(const std::shared_ptr<engine::Mesh>& mesh);
  // Frees the uploads of meshes that were destroyed.
  void Sweep();
  size_t size() const { return entries_.size(); }

private:
  struct Entry {
    std::weak_ptr<engine::Mesh> mesh;
    GpuMesh gpu;
    size_t vertexCount = 0;
    size_t indexCount = 0;
  };
  static void Upload(const engine::Mesh& mesh, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace render
