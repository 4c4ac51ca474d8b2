#pragma once
// Smooth bodies from a few blended solids. Each shape is a signed distance (negative inside); a
// shape joins the ones before it with a smooth minimum over `blend` metres, so a neck flows into a
// head, or carves them away when `carve` is set (an eye socket, a mouth). The field is sampled on a
// grid of `cellSize` metres and polygonised once by surface nets: one vertex per grid cell the
// surface crosses, one quad per crossed grid edge, normals from the field's gradient.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

class FieldVisitor;
class Mesh;

UC_ENUM(SolidKind, Ellipsoid, Capsule, Box)

// One solid: an ellipsoid of radii `size` about `position`; a capsule from `position` to `end`
// whose radius runs from `radius` to `endRadius` (a tapered limb, a horn); or a box of half sizes
// `size` about `position` with edges rounded by `radius`. Ellipsoids and boxes turn by `rotation`
// (Euler degrees).
struct MeshShape {
  static constexpr const char* kTypeName = "MeshShape";
  SolidKind kind = SolidKind::Ellipsoid;
  Vector3 position{0, 0, 0};
  Vector3 end{0, 1, 0};
  Vector3 size{0.5f, 0.5f, 0.5f};
  Vector3 rotation{0, 0, 0};
  float radius = 0.1f;
  float endRadius = 0.1f;
  float blend = 0.1f;
  bool carve = false;
  void Fields(FieldVisitor& v);
};

struct ShapeMeshLimits {
  static constexpr size_t kMaxShapes = 64;
  static constexpr int kMaxCellsPerSide = 96;
  static constexpr size_t kMaxTriangles = 6000;
};

// The signed distance of the blended shapes at `p`.
float ShapeDistance(const std::vector<MeshShape>& shapes, Vector3 p);

// Replaces the mesh's vertices, normals and triangles by the surface of the shapes. Returns what
// keeps it from being built (too many shapes, a grid or a surface too fine, nothing solid); the
// mesh is then left empty.
std::vector<std::string> BuildShapeMesh(const std::vector<MeshShape>& shapes, float cellSize, Mesh& mesh);

}  // namespace engine
