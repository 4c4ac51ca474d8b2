#include "engine/render_data/shape_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/reflect/field_visitor.h"
#include "engine/render_data/mesh.h"

namespace engine {

void MeshShape::Fields(FieldVisitor& v) {
  v("kind", kind);
  v("position", position, Range(-50, 50));
  v("end", end, Range(-50, 50));
  v("size", size, Range(0.001, 50));
  v("rotation", rotation, Range(-360, 360));
  v("radius", radius, Range(0, 50));
  v("endRadius", endRadius, Range(0, 50));
  v("blend", blend, Range(0, 5));
  v("carve", carve);
}

namespace {

// A shape as its distance is sampled: the turn back into its own frame is worked out once per
// build, not once per sample (it was most of a sample's cost).
struct Solid {
  const MeshShape* shape;
  Quaternion unturn;
  bool turned;
};

std::vector<Solid> Solids(const std::vector<MeshShape>& shapes) {
  std::vector<Solid> solids;
  solids.reserve(shapes.size());
  for (const MeshShape& s : shapes) {
    const bool turned = s.rotation != Vector3(0);
    solids.push_back({&s, turned ? glm::inverse(math::Euler(s.rotation)) : Quaternion(1, 0, 0, 0), turned});
  }
  return solids;
}

// Into the shape's own frame, where it is axis-aligned about the origin.
Vector3 ToShapeFrame(const Solid& solid, Vector3 p) {
  const Vector3 local = p - solid.shape->position;
  return solid.turned ? solid.unturn * local : local;
}

float EllipsoidDistance(const Solid& solid, Vector3 p) {
  const MeshShape& s = *solid.shape;
  const Vector3 q = ToShapeFrame(solid, p);
  const Vector3 r = glm::max(s.size, Vector3(1e-4f));
  // A close bound that stays smooth: exact on the axes, near enough elsewhere for drawing.
  const float k0 = glm::length(q / r), k1 = glm::length(q / (r * r));
  if (k1 < 1e-8f) return -std::min({r.x, r.y, r.z});
  return k0 * (k0 - 1) / k1;
}

float CapsuleDistance(const MeshShape& s, Vector3 p) {
  const Vector3 pa = p - s.position, ba = s.end - s.position;
  const float length2 = glm::dot(ba, ba);
  const float h = length2 > 1e-10f ? math::Clamp01(glm::dot(pa, ba) / length2) : 0.f;
  return glm::length(pa - ba * h) - math::Lerp(s.radius, s.endRadius, h);
}

float BoxDistance(const Solid& solid, Vector3 p) {
  const MeshShape& s = *solid.shape;
  const Vector3 q = glm::abs(ToShapeFrame(solid, p)) - (s.size - Vector3(s.radius));
  return glm::length(glm::max(q, Vector3(0))) + std::min(std::max({q.x, q.y, q.z}), 0.f) - s.radius;
}

float SolidDistance(const Solid& solid, Vector3 p) {
  switch (solid.shape->kind) {
    case SolidKind::Ellipsoid: return EllipsoidDistance(solid, p);
    case SolidKind::Capsule: return CapsuleDistance(*solid.shape, p);
    case SolidKind::Box: return BoxDistance(solid, p);
  }
  return 1;
}

float SmoothUnion(float a, float b, float k) {
  if (k <= 0) return std::min(a, b);
  const float h = math::Clamp01(0.5f + 0.5f * (b - a) / k);
  return math::Lerp(b, a, h) - k * h * (1 - h);
}

float SmoothCarve(float a, float b, float k) {
  if (k <= 0) return std::max(a, -b);
  const float h = math::Clamp01(0.5f - 0.5f * (a + b) / k);
  return math::Lerp(a, -b, h) + k * h * (1 - h);
}

// A box around every part of a shape, turned or not.
void GrowBounds(const MeshShape& s, Vector3& low, Vector3& high) {
  Vector3 a, b;
  if (s.kind == SolidKind::Capsule) {
    const float r = std::max(s.radius, s.endRadius);
    a = glm::min(s.position, s.end) - Vector3(r);
    b = glm::max(s.position, s.end) + Vector3(r);
  } else {
    // Any turn stays inside the sphere through a box's corners, or round an ellipsoid's longest axis.
    const float r = s.kind == SolidKind::Box ? glm::length(s.size) : std::max({s.size.x, s.size.y, s.size.z});
    a = s.position - Vector3(r);
    b = s.position + Vector3(r);
  }
  low = glm::min(low, a);
  high = glm::max(high, b);
}

float Distance(const std::vector<Solid>& solids, Vector3 p) {
  float d = 1e9f;
  for (const Solid& solid : solids) {
    const float e = SolidDistance(solid, p);
    const MeshShape& s = *solid.shape;
    d = s.carve ? SmoothCarve(d, e, s.blend) : SmoothUnion(d, e, s.blend);
  }
  return d;
}

Vector3 Gradient(const std::vector<Solid>& solids, Vector3 p, float step) {
  const Vector3 dx(step, 0, 0), dy(0, step, 0), dz(0, 0, step);
  const Vector3 g(Distance(solids, p + dx) - Distance(solids, p - dx),
                  Distance(solids, p + dy) - Distance(solids, p - dy),
                  Distance(solids, p + dz) - Distance(solids, p - dz));
  const float length = glm::length(g);
  return length > 1e-12f ? g / length : Vector3(0, 1, 0);
}

}  // namespace

float ShapeDistance(const std::vector<MeshShape>& shapes, Vector3 p) { return Distance(Solids(shapes), p); }

std::vector<std::string> BuildShapeMesh(const std::vector<MeshShape>& shapes, float cellSize, Mesh& mesh) {
  mesh.Clear();
  std::vector<std::string> problems;
  if (shapes.size() > ShapeMeshLimits::kMaxShapes) {
    problems.push_back("shapes: at most " + std::to_string(ShapeMeshLimits::kMaxShapes) + ", has " +
                       std::to_string(shapes.size()));
    return problems;
  }
  if (!(cellSize > 0)) {
    problems.push_back("cellSize: must be above 0, is " + math::FormatFloat(cellSize));
    return problems;
  }
  Vector3 low(1e9f), high(-1e9f);
  for (const MeshShape& s : shapes) {
    if (!s.carve) GrowBounds(s, low, high);
  }
  if (low.x > high.x) {
    problems.push_back("shapes: nothing solid to build (every shape carves)");
    return problems;
  }
  // Two cells of margin, so the surface never touches the grid's border and every crossed edge
  // has its four cells.
  low -= Vector3(2 * cellSize);
  high += Vector3(2 * cellSize);
  std::array<int, 3> n{};
  for (int a = 0; a < 3; ++a) {
    const float cells = std::ceil((high[a] - low[a]) / cellSize);
    if (cells > static_cast<float>(ShapeMeshLimits::kMaxCellsPerSide)) {
      problems.push_back("cellSize: " + math::FormatFloat(cellSize) + " m makes " + math::FormatFloat(cells) +
                         " cells across the shapes, more than " + std::to_string(ShapeMeshLimits::kMaxCellsPerSide) +
                         "; use larger cells");
      return problems;
    }
    n[a] = static_cast<int>(cells) + 1;  // samples per side
  }
  auto sampleIndex = [&](int x, int y, int z) {
    return (static_cast<size_t>(z) * static_cast<size_t>(n[1]) + static_cast<size_t>(y)) * static_cast<size_t>(n[0]) +
           static_cast<size_t>(x);
  };
  auto samplePoint = [&](int x, int y, int z) {
    return low + Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * cellSize;
  };
  const std::vector<Solid> solids = Solids(shapes);
  std::vector<float> field(static_cast<size_t>(n[0]) * static_cast<size_t>(n[1]) * static_cast<size_t>(n[2]));
  for (int z = 0; z < n[2]; ++z)
    for (int y = 0; y < n[1]; ++y)
      for (int x = 0; x < n[0]; ++x) field[sampleIndex(x, y, z)] = Distance(solids, samplePoint(x, y, z));

  // One vertex per cell the surface crosses, at the mean of its crossed edges, pulled onto the
  // surface along the gradient.
  constexpr int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  constexpr int kEdge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::vector<int> cellVertex(field.size(), -1);  // indexed like the samples, by the cell's low corner
  for (int z = 0; z + 1 < n[2]; ++z) {
    for (int y = 0; y + 1 < n[1]; ++y) {
      for (int x = 0; x + 1 < n[0]; ++x) {
        float d[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          d[c] = field[sampleIndex(x + kCorner[c][0], y + kCorner[c][1], z + kCorner[c][2])];
          inside += d[c] < 0;
        }
        if (inside == 0 || inside == 8) continue;
        Vector3 sum(0);
        int crossings = 0;
        for (const auto& e : kEdge) {
          const float a = d[e[0]], b = d[e[1]];
          if ((a < 0) == (b < 0)) continue;
          const float t = a / (a - b);
          const Vector3 pa(kCorner[e[0]][0], kCorner[e[0]][1], kCorner[e[0]][2]);
          const Vector3 pb(kCorner[e[1]][0], kCorner[e[1]][1], kCorner[e[1]][2]);
          sum += math::Lerp(pa, pb, t);
          ++crossings;
        }
        Vector3 p = samplePoint(x, y, z) + (sum / static_cast<float>(crossings)) * cellSize;
        const Vector3 normal = Gradient(solids, p, cellSize * 0.25f);
        p -= normal * std::clamp(Distance(solids, p), -cellSize * 0.5f, cellSize * 0.5f);
        cellVertex[sampleIndex(x, y, z)] = static_cast<int>(mesh.vertices.size());
        mesh.vertices.push_back(p);
        mesh.normals.push_back(Gradient(solids, p, cellSize * 0.25f));
      }
    }
  }

  // One quad per crossed grid edge, joining the four cells around it. Its corners run
  // anticlockwise about the edge's axis, so the quad faces along the axis; it is turned to face
  // from the inside sample to the outside one, so every front face looks out (clockwise seen from
  // outside) and neighbouring quads always agree.
  auto addQuad = [&](const int (&q)[4], bool facesAlongAxis) {
    const auto at = [&](int k) { return mesh.vertices[static_cast<size_t>(q[k])]; };
    // Split along the shorter diagonal, which keeps the triangles fat.
    const bool first = glm::length(at(0) - at(2)) <= glm::length(at(1) - at(3));
    const int a = first ? 0 : 1;
    const int t1[3] = {q[a], q[a + 1], q[(a + 2) % 4]}, t2[3] = {q[a], q[(a + 2) % 4], q[(a + 3) % 4]};
    for (const auto& t : {t1, t2}) {
      if (facesAlongAxis) {
        mesh.indices.insert(mesh.indices.end(), {t[0], t[1], t[2]});
      } else {
        mesh.indices.insert(mesh.indices.end(), {t[0], t[2], t[1]});
      }
    }
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (int z = 1; z + 1 < n[2]; ++z) {
      for (int y = 1; y + 1 < n[1]; ++y) {
        for (int x = 1; x + 1 < n[0]; ++x) {
          std::array<int, 3> at{x, y, z};
          std::array<int, 3> next = at;
          ++next[axis];
          if (next[axis] >= n[axis]) continue;
          const bool here = field[sampleIndex(at[0], at[1], at[2])] < 0;
          if (here == (field[sampleIndex(next[0], next[1], next[2])] < 0)) continue;
          // The four cells sharing this edge: low corners at (u, w) offsets 0 and -1.
          int corners[4];
          const int offsets[4][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
          bool complete = true;
          for (int k = 0; k < 4; ++k) {
            std::array<int, 3> cell = at;
            cell[u] += offsets[k][0];
            cell[w] += offsets[k][1];
            corners[k] = cellVertex[sampleIndex(cell[0], cell[1], cell[2])];
            complete = complete && corners[k] >= 0;
          }
          if (!complete) continue;
          addQuad(corners, here);
        }
      }
    }
  }
  if (mesh.triangleCount() > ShapeMeshLimits::kMaxTriangles) {
    problems.push_back("cellSize: " + math::FormatFloat(cellSize) + " m gives " + std::to_string(mesh.triangleCount()) +
                       " triangles, more than " + std::to_string(ShapeMeshLimits::kMaxTriangles) + "; use larger cells");
    mesh.Clear();
  } else if (mesh.indices.empty()) {
    problems.push_back("shapes: no surface at this cellSize (the solids are thinner than a cell, or carved away)");
    mesh.Clear();
  }
  return problems;
}

}  // namespace engine
