/*
 * Loads, checks and builds triangle meshes. Once content has filled the fields, OnEnable either
 * turns the shapes into triangles or runs Check over the written arrays, and reports what it
 * finds. The primitive builders append vertices and triangles through shared helpers without
 * minding which way the corners run; FinishWinding must come last, since it settles that from the
 * vertex normals. PrimitiveMesh keeps one finished mesh per name and hands that same mesh to all
 * who ask for it.
 */
#include "engine/render_data/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render_data/shape_mesh_cache.h"

namespace engine {

void Mesh::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("vertices", vertices, Range(-100000, 100000));
  v("normals", normals, Range(-1, 1));
  v("uvs", uvs, Range(-10000, 10000));
  v("indices", indices, Range(0, 16777215));  // 2^24 vertices: more than a content file can hold
  v("shapes", shapes);
  v("cellSize", cellSize, Range(0.005, 5));
}

void Mesh::OnEnable() {
  ClearProblems();
  if (!shapes.empty()) {
    // Filled arrays beside shapes are a conflict only before the first build; on a later enable
    // they may be that build's own output, which the flag tells apart.
    if (!builtFromShapes_ && !(vertices.empty() && indices.empty())) {
      ReportProblem("shapes", "a mesh is either vertices or shapes, not both");
      return;
    }
    builtFromShapes_ = true;
    for (std::string& problem : BuildShapeMeshKept(shapes, cellSize, *this)) ReportProblem("", std::move(problem));
    return;
  }
  // Check's messages already begin with the field they concern, so the field name passed here is
  // empty.
  for (std::string& problem : Check()) ReportProblem("", std::move(problem));
}

// Leaves the shapes, the cell size and the built flag alone, so a mesh made from shapes can be
// built again by the next OnEnable.
void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uvs.clear();
  indices.clear();
}

Vector3 Mesh::boundsMin() const {
  if (vertices.empty()) return {0, 0, 0};
  // Starting from a real vertex, not zero, keeps the origin out of the box: x values of 3 to 5
  // give a low of 3.
  Vector3 low = vertices.front();
  for (const Vector3& p : vertices) low = glm::min(low, p);
  return low;
}

Vector3 Mesh::boundsMax() const {
  if (vertices.empty()) return {0, 0, 0};
  Vector3 high = vertices.front();
  for (const Vector3& p : vertices) high = glm::max(high, p);
  return high;
}

std::vector<std::string> Mesh::Check() const {
  std::vector<std::string> problems;
  if (indices.size() % 3 != 0) {
    problems.push_back("indices: " + std::to_string(indices.size()) + " indices is not a whole number of triangles");
  }
  if (!normals.empty() && normals.size() != vertices.size()) {
    problems.push_back("normals: " + std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) +
                       " vertices");
  }
  if (!uvs.empty() && uvs.size() != vertices.size()) {
    problems.push_back("uvs: " + std::to_string(uvs.size()) + " uvs for " + std::to_string(vertices.size()) + " vertices");
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    // With 8 vertices, 0 to 7 pass, while 8 and -1 are reported.
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
      problems.push_back("indices[" + std::to_string(i) + "]: " + std::to_string(indices[i]) + " is not a vertex (there are " +
                         std::to_string(vertices.size()) + ")");
      // One bad index is enough to refuse the mesh; going on could add a message for thousands
      // more.
      break;
    }
  }
  return problems;
}

namespace {

// Orders every triangle's corners so a front face runs clockwise seen from the side its vertex
// normals point to (cross(b - a, c - a) outward), and drops triangles of no area (at the poles).
void FinishWinding(Mesh& mesh) {
  // Needs valid indices and one normal per vertex, which AddVertex and the builders provide; the
  // arrays are read here without checks.
  std::vector<int> kept;
  kept.reserve(mesh.indices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const Vector3 &pa = mesh.vertices[static_cast<size_t>(a)], &pb = mesh.vertices[static_cast<size_t>(b)],
                  &pc = mesh.vertices[static_cast<size_t>(c)];
    Vector3 n = glm::cross(pb - pa, pc - pa);
    // The cross product's length is twice the area, so this drops triangles whose doubled area is
    // under 1e-7. The limit is absolute: a right triangle with legs of 0.0003 falls below it.
    if (glm::dot(n, n) < 1e-14f) continue;
    // Only the sign of the dot product matters, so the sum of the three normals need not be
    // normalised.
    Vector3 outward = mesh.normals[static_cast<size_t>(a)] + mesh.normals[static_cast<size_t>(b)] +
                      mesh.normals[static_cast<size_t>(c)];
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  mesh.indices = std::move(kept);
}

// Growing the three arrays together keeps them the equal length that Check demands.
int AddVertex(Mesh& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
  mesh.vertices.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<int>(mesh.vertices.size() - 1);
}

// The corners must follow the outline in order, in either direction: 0, 1, 2, 3 becomes triangles
// 0 1 2 and 0 2 3, split along the diagonal from a to c.
void AddQuad(Mesh& mesh, int a, int b, int c, int d) { mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d}); }

// Rows of rings around the y axis: each row a (y, radius, normal y, normal radius) and `segments`
// columns; consecutive rows are joined by quads.
struct Row {
  // `v` is the texture coordinate shared by the row's whole ring; `ny` and `nr` may have any
  // length but zero, as AddLathe normalises them.
  float y, radius, ny, nr, v;
};
void AddLathe(Mesh& mesh, const std::vector<Row>& rows, int segments) {
  const int first = static_cast<int>(mesh.vertices.size());
  for (const Row& row : rows) {
    // The last column repeats the first one's position with u at 1 instead of 0, so the texture
    // does not run backwards across the seam: 12 segments make 13 columns.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float angle = u * 2 * math::kPi;
      float cx = std::cos(angle), cz = std::sin(angle);
      AddVertex(mesh, {row.radius * cx, row.y, row.radius * cz}, math::Normalized({row.nr * cx, row.ny, row.nr * cz}), {u, row.v});
    }
  }
  const int stride = segments + 1;
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 12 segments the stride is 13, so in an empty mesh row 1, column 2 starts at 15 and
      // its quad is 15, 16, 29, 28.
      int a = first + static_cast<int>(r) * stride + s;
      AddQuad(mesh, a, a + 1, a + 1 + stride, a + stride);
    }
  }
}

void AddCap(Mesh& mesh, float y, float radius, float normalY, int segments) {
  // A cap has its own rim vertices: sharing the side's would force one normal on both and shade
  // the sharp edge as if it were round.
  int centre = AddVertex(mesh, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
  int first = static_cast<int>(mesh.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float angle = static_cast<float>(s) / static_cast<float>(segments) * 2 * math::kPi;
    float cx = std::cos(angle), cz = std::sin(angle);
    AddVertex(mesh, {radius * cx, y, radius * cz}, {0, normalY, 0}, {0.5f + 0.5f * cx, 0.5f + 0.5f * cz});
  }
  for (int s = 0; s < segments; ++s) mesh.indices.insert(mesh.indices.end(), {centre, first + s, first + s + 1});
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
  auto mesh = std::make_shared<Mesh>();
  const Vector3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& face : faces) {
    const Vector3 n = face[0], u = face[1], w = face[2];
    int corners[4];
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      // The sum is a corner of a cube reaching from -1 to 1, scaled per axis by the half size: for
      // size (2, 4, 6), corner (1, -1, -1) becomes (1, -2, -3). Faces share no vertices, so the
      // box has 24 and its edges stay sharp.
      Vector3 p = (n + u * signs[i][0] + w * signs[i][1]) * h;
      corners[i] = AddVertex(*mesh, p, n, {(signs[i][0] + 1) * 0.5f, (signs[i][1] + 1) * 0.5f});
    }
    AddQuad(*mesh, corners[0], corners[1], corners[2], corners[3]);
  }
  // Opposite faces use the same two axes, so one of each pair comes out wound the wrong way until
  // this turns it.
  FinishWinding(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto mesh = std::make_shared<Mesh>();
  std::vector<Row> rows;
  // Both poles are full rows of radius about zero, so one triangle of each quad touching them
  // collapses and is dropped later: 12 segments and 8 rings leave 168 of 192 triangles.
  for (int r = 0; r <= rings; ++r) {
    float theta = static_cast<float>(r) / static_cast<float>(rings) * math::kPi;
    float s = std::sin(theta), c = std::cos(theta);
    rows.push_back({radius * c, radius * s, c, s, 1 - static_cast<float>(r) / static_cast<float>(rings)});
  }
  AddLathe(*mesh, rows, segments);
  FinishWinding(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  auto mesh = std::make_shared<Mesh>();
  // Half the straight part between the caps. A height under two radii clamps it to zero and gives
  // a sphere, taller than asked: radius 0.5 and height 0.8 make a body 1 high.
  const float half = std::max(0.f, height * 0.5f - radius);
  const float total = std::max(height, 2 * radius);
  std::vector<Row> rows;
  for (int r = 0; r <= capRings; ++r) {  // top cap, pole to equator
    float theta = static_cast<float>(r) / static_cast<float>(capRings) * math::kPi * 0.5f;
    float s = std::sin(theta), c = std::cos(theta);
    float y = half + radius * c;
    rows.push_back({y, radius * s, c, s, 0.5f + y / total});
  }
  // The equator row is made twice, at +half and -half, and the quads joining the two are the
  // straight side. When half is zero they have no area and FinishWinding removes them.
  for (int r = 0; r <= capRings; ++r) {  // bottom cap, equator to pole
    float theta = math::kPi * 0.5f + static_cast<float>(r) / static_cast<float>(capRings) * math::kPi * 0.5f;
    float s = std::sin(theta), c = std::cos(theta);
    float y = -half + radius * c;
    rows.push_back({y, radius * s, c, s, 0.5f + y / total});
  }
  AddLathe(*mesh, rows, segments);
  FinishWinding(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  auto mesh = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  AddLathe(*mesh, {{h, radius, 0, 1, 1}, {-h, radius, 0, 1, 0}}, segments);
  AddCap(*mesh, h, radius, 1, segments);
  AddCap(*mesh, -h, radius, -1, segments);
  FinishWinding(*mesh);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size) {
  auto mesh = std::make_shared<Mesh>();
  const Vector2 h = size * 0.5f;
  int a = AddVertex(*mesh, {-h.x, 0, -h.y}, {0, 1, 0}, {0, 0});
  int b = AddVertex(*mesh, {h.x, 0, -h.y}, {0, 1, 0}, {1, 0});
  int c = AddVertex(*mesh, {h.x, 0, h.y}, {0, 1, 0}, {1, 1});
  int d = AddVertex(*mesh, {-h.x, 0, h.y}, {0, 1, 0}, {0, 1});
  AddQuad(*mesh, a, b, c, d);
  FinishWinding(*mesh);
  return mesh;
}

const std::vector<std::string>& PrimitiveNames() {
  // Kept in step by hand with the names PrimitiveMesh tests for.
  static const std::vector<std::string> names{"box", "cube", "sphere", "capsule", "cylinder", "plane"};
  return names;
}

std::shared_ptr<Mesh> PrimitiveMesh(std::string_view name) {
  // The cache holds its meshes until the program ends, and a change made to one shows wherever it
  // is used. "box" and "cube" are separate entries with separate meshes.
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> mesh;
  // Scenes build their creatures from dozens of these, and a software renderer pays for every
  // triangle of each: twelve sides keep them round to the eye with a fraction of the triangles.
  if (name == "box" || name == "cube") mesh = Mesh::Box();
  else if (name == "sphere") mesh = Mesh::Sphere(0.5f, 12, 8);
  else if (name == "capsule") mesh = Mesh::Capsule(0.5f, 2, 12, 3);
  else if (name == "cylinder") mesh = Mesh::Cylinder(0.5f, 2, 12);
  else if (name == "plane") mesh = Mesh::Plane();
  else return nullptr;
  // Unknown names have returned by now, so they never take up an entry.
  mesh->SetAssetName(std::string(name));
  cache.emplace(std::string(name), mesh);
  return mesh;
}

}  // namespace engine
