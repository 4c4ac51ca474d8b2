/*
 * Puts a store of kept results in front of BuildShapeMesh, so a surface built before from the same
 * input is read back instead of sampled again. Shapes and cell size are flattened into a byte
 * string that identifies the result, and the finished mesh into a second string that is stored
 * under it. Stored bytes that fail ReadMesh's checks count as a miss and lead to a fresh build.
 */
#include "engine/render_data/shape_mesh_cache.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/files/kept_results.h"
#include "engine/render_data/mesh.h"

namespace engine {

namespace {

constexpr const char* kKind = "meshes";

template <class T>
void Put(std::string& out, const T& value) {
  // Copies raw memory, so T must hold no pointers or padding.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutVector3(std::string& out, Vector3 v) {
  Put(out, v.x);
  Put(out, v.y);
  Put(out, v.z);
}

// Everything the build reads, byte for byte.
std::string BuildInput(const std::vector<MeshShape>& shapes, float cellSize) {
  std::string input = "shape mesh";
  Put(input, cellSize);
  Put(input, static_cast<uint32_t>(shapes.size()));
  for (const MeshShape& s : shapes) {
    // Written field by field because padding inside the struct could differ between equal shapes.
    // A new field that affects the surface must be added here, or a stale mesh would match.
    Put(input, static_cast<int32_t>(s.kind));
    for (Vector3 v : {s.position, s.end, s.size, s.rotation}) PutVector3(input, v);
    Put(input, s.radius);
    Put(input, s.endRadius);
    Put(input, s.blend);
    Put(input, static_cast<uint8_t>(s.carve));
  }
  return input;
}

// The counts, then the vertices, normals and indices.
std::string MeshBytes(const Mesh& mesh) {
  std::string bytes;
  Put(bytes, static_cast<uint32_t>(mesh.vertices.size()));
  Put(bytes, static_cast<uint32_t>(mesh.indices.size()));
  for (Vector3 v : mesh.vertices) PutVector3(bytes, v);
  for (Vector3 n : mesh.normals) PutVector3(bytes, n);
  for (int i : mesh.indices) Put(bytes, static_cast<int32_t>(i));
  return bytes;
}

bool ReadMesh(const std::string& bytes, Mesh& mesh) {
  uint32_t vertexCount = 0, indexCount = 0;
  if (bytes.size() < 2 * sizeof(uint32_t)) return false;
  std::memcpy(&vertexCount, bytes.data(), sizeof vertexCount);
  std::memcpy(&indexCount, bytes.data() + sizeof vertexCount, sizeof indexCount);
  // 24 bytes a vertex (position and normal) and 4 an index: 8 vertices and 36 indices give 8 + 192
  // + 144 = 344.
  const size_t expected = 2 * sizeof(uint32_t) + static_cast<size_t>(vertexCount) * 2 * 3 * sizeof(float) +
                          static_cast<size_t>(indexCount) * sizeof(int32_t);
  // Checked before any resize, so a damaged count can't cause a huge allocation or a read past the
  // end.
  if (bytes.size() != expected || indexCount == 0 || indexCount % 3 != 0) return false;
  const char* at = bytes.data() + 2 * sizeof(uint32_t);
  mesh.Clear();
  mesh.vertices.resize(vertexCount);
  mesh.normals.resize(vertexCount);
  mesh.indices.resize(indexCount);
  const auto next = [&at] {
    float xyz[3];
    std::memcpy(xyz, at, sizeof xyz);
    at += sizeof xyz;
    return Vector3(xyz[0], xyz[1], xyz[2]);
  };
  for (Vector3& v : mesh.vertices) v = next();
  for (Vector3& n : mesh.normals) n = next();
  for (int& i : mesh.indices) {
    int32_t index = 0;
    std::memcpy(&index, at, sizeof index);
    at += sizeof index;
    if (index < 0 || static_cast<uint32_t>(index) >= vertexCount) {
      mesh.Clear();
      return false;
    }
    i = index;
  }
  return true;
}

}  // namespace

std::vector<std::string> BuildShapeMeshKept(const std::vector<MeshShape>& shapes, float cellSize, Mesh& mesh) {
  if (!KeepingResults()) return BuildShapeMesh(shapes, cellSize, mesh);
  const std::string input = BuildInput(shapes, cellSize);
  if (std::optional<std::string> kept = ReadKeptResult(kKind, input); kept && ReadMesh(*kept, mesh)) return {};
  std::vector<std::string> problems = BuildShapeMesh(shapes, cellSize, mesh);
  // MeshBytes stores no count of normals, and ReadMesh expects one per vertex. Failed builds
  // aren't kept, so a hit can return an empty problem list.
  if (problems.empty() && mesh.normals.size() == mesh.vertices.size()) KeepResult(kKind, input, MeshBytes(mesh));
  return problems;
}

}  // namespace engine
