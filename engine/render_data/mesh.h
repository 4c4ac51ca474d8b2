#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/math.h"
#include "engine/render_data/shape_mesh.h"

namespace engine {

// Triangles: three indices each into the vertex arrays. Normals and uvs are either empty or one per
// vertex. Seen from outside, a front face's corners run clockwise (the frame is left-handed).
// Content writes a mesh either as those arrays or as `shapes` blended into one smooth body, built
// once when the mesh loads (shape_mesh.h).
class Mesh final : public Asset {
  UC_ASSET(Mesh, Asset, "meshes")

public:
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<int> indices;
  std::vector<MeshShape> shapes;
  float cellSize = 0.1f;  // metres between the samples the shapes' surface is found from

  size_t vertexCount() const { return vertices.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  void Clear();
  // The smallest box around the vertices (both zero for an empty mesh).
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;
  // What is inconsistent: an index out of range, a count not a multiple of three, arrays of
  // different lengths. Empty when the mesh can be drawn.
  std::vector<std::string> Check() const;

  // Primitives, centred on the origin.
  static std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Upright along y; `height` includes both caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // Flat on the ground (facing up), `size` across x and z.
  static std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10});

private:
  bool builtFromShapes_ = false;
};

// The names content uses for the primitives: "box" (also "cube"), "sphere", "capsule", "cylinder",
// "plane". One shared mesh per name; null for an unknown name.
std::shared_ptr<Mesh> PrimitiveMesh(std::string_view name);
// The names PrimitiveMesh knows, for messages.
const std::vector<std::string>& PrimitiveNames();

}  // namespace engine
