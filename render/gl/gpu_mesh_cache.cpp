/*
 * Keeps one upload per mesh, keyed by the mesh's address, and holds the mesh itself only weakly so
 * the cache never keeps it alive. Get checks the entry against the live mesh and uploads when they
 * differ; Sweep drops entries whose mesh is gone. Uploading and freeing, the destructor included,
 * call OpenGL and need its context current.
 */
#include "render/gl/gpu_mesh_cache.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/render_data/mesh.h"

namespace render {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<engine::Mesh>& mesh) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  Entry& entry = entries_[mesh.get()];
  // A new mesh can be given the address of a destroyed one; comparing the weak pointer tells them
  // apart. A fresh entry's empty pointer counts as expired, so first use takes the same path.
  const bool stale = entry.mesh.expired() || entry.mesh.lock() != mesh;
  // Only the counts are compared, so changing vertices in place without changing either count
  // keeps the earlier upload.
  if (stale || entry.vertexCount != mesh->vertexCount() || entry.indexCount != mesh->indices.size()) {
    // Check answers with text when something is wrong. The entry goes too, so the next Get starts
    // from nothing; `entry` dangles after the erase.
    if (!mesh->Check().empty()) {
      Free(entry.gpu);
      entries_.erase(mesh.get());
      return nullptr;
    }
    Upload(*mesh, entry.gpu);
    entry.mesh = mesh;
    entry.vertexCount = mesh->vertexCount();
    entry.indexCount = mesh->indices.size();
  }
  // Points into the map, whose elements stay put when it grows; it holds until the entry is erased
  // by Sweep or a failed Check.
  return &entry.gpu;
}

void GpuMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Upload(const engine::Mesh& mesh, GpuMesh& gpu) {
  const engine::Vector3 low = mesh.boundsMin(), high = mesh.boundsMax();
  gpu.boundsCentre = (low + high) * 0.5f;
  // Half the box's diagonal: a box from (0,0,0) to (2,2,2) has its centre at (1,1,1) and a radius
  // of about 1.73.
  gpu.boundsRadius = glm::length(high - low) * 0.5f;
  gpu.boundsMin = low;
  gpu.boundsMax = high;
  // Interleaved position, normal, uv; a mesh without normals or uvs gets zeros.
  std::vector<float> vertices;
  vertices.reserve(mesh.vertexCount() * 8);
  const bool hasNormals = !mesh.normals.empty();
  const bool hasUvs = !mesh.uvs.empty();
  for (size_t i = 0; i < mesh.vertexCount(); ++i) {
    const engine::Vector3 p = mesh.vertices[i];
    // Without normals each vertex points straight up.
    const engine::Vector3 n = hasNormals ? mesh.normals[i] : engine::Vector3(0, 1, 0);
    const engine::Vector2 uv = hasUvs ? mesh.uvs[i] : engine::Vector2(0, 0);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  std::vector<uint32_t> indices(mesh.indices.begin(), mesh.indices.end());

  // A repeated upload keeps the same GL names and only replaces the buffers' contents.
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound first, and it is unbound at the
  // end so that later index buffer bindings don't alter it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Eight floats make 32 bytes a vertex, with the normal at byte 12 and the uv at byte 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(kPositionAttribute);
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(kNormalAttribute);
  glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kUvAttribute);
  glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int>(indices.size());
}

void GpuMeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao == 0) return;
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  // Back to vao 0, so a second Free does nothing and a later Upload makes new names.
  gpu = {};
}

}  // namespace render
