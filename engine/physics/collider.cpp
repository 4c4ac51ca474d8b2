/*
 * Gives each collider shape two geometric forms, a bounding box and a triangle list, and keeps
 * colliders entered in the physics system while they are enabled. A shape supplies its bounds in
 * local space, and the base class carries them to world space. For triangles, a shape appends
 * local geometry to the caller's lists and then converts just the part it added, so several
 * colliders can share one pair of lists. Sphere and capsule use the same ring builder.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Appends a triangle wound so that its normal points away from `inside`.
void AppendOutward(std::vector<Vector3>& vertices, std::vector<int>& indices, int base, int a, int b, int c,
                   Vector3 inside) {
  const Vector3& va = vertices[static_cast<size_t>(base + a)];
  const Vector3& vb = vertices[static_cast<size_t>(base + b)];
  const Vector3& vc = vertices[static_cast<size_t>(base + c)];
  // The normal follows from the winding, and swapping two corners reverses it. Callers may
  // therefore pass corners in either order, as long as the inside point lies behind the triangle.
  const Vector3 normal = glm::cross(vb - va, vc - va);
  const Vector3 out = (va + vb + vc) / 3.0f - inside;
  if (glm::dot(normal, out) < 0) std::swap(b, c);
  indices.push_back(base + a);
  indices.push_back(base + b);
  indices.push_back(base + c);
}

// Local-space triangles to world space; a mirroring transform turns every triangle inside out,
// so those are flipped back.
void ToWorld(const Transform& transform, std::vector<Vector3>& vertices, std::vector<int>& indices, size_t firstVertex,
             size_t firstIndex) {
  // Entries before firstVertex and firstIndex belong to shapes appended earlier and must not be
  // transformed again.
  const Matrix4& m = transform.localToWorldMatrix();
  for (size_t i = firstVertex; i < vertices.size(); ++i) vertices[i] = Vector3(m * Vector4(vertices[i], 1.0f));
  // The determinant is negative when an odd number of axes is mirrored: scale (-1, 1, 1) gives -1
  // and needs the flip, while (-1, -1, 1) gives 1 and does not.
  if (glm::determinant(Matrix4(m)) < 0) {
    for (size_t i = firstIndex; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
  }
}

// A sphere-like surface: rings of latitude around `axis`; `stretch` pushes the upper half up and
// the lower half down along the axis (a capsule's cylinder).
void AppendRoundShape(std::vector<Vector3>& vertices, std::vector<int>& indices, Vector3 center, float radius,
                      float stretch, int axis) {
  constexpr int kRings = 6;    // latitude bands
  constexpr int kSegments = 8;  // around the axis
  // Vertices are laid out as bottom pole, five rings of eight, then top pole, 42 in all, joined by
  // 80 triangles. Indices are relative to base because the list may already hold other shapes.
  const int base = static_cast<int>(vertices.size());
  auto place = [&](float along, float ca, float sa) {
    Vector3 p(0);
    // The other two coordinates follow in cyclic order, so for axis 1 the ring lies in z and x.
    p[axis] = along;
    p[(axis + 1) % 3] = ca;
    p[(axis + 2) % 3] = sa;
    return center + p;
  };
  vertices.push_back(place(-radius - stretch, 0, 0));  // bottom pole
  for (int r = 1; r < kRings; ++r) {
    // Rings fall at -60, -30, 0, 30 and 60 degrees. The middle one is exactly 0, so the stretch
    // leaves it at the centre.
    const float lat = math::kPi * (static_cast<float>(r) / kRings - 0.5f);
    const float along = radius * std::sin(lat) + (lat < 0 ? -stretch : lat > 0 ? stretch : 0);
    const float ring = radius * std::cos(lat);
    for (int s = 0; s < kSegments; ++s) {
      const float lon = 2 * math::kPi * static_cast<float>(s) / kSegments;
      vertices.push_back(place(along, ring * std::cos(lon), ring * std::sin(lon)));
    }
  }
  vertices.push_back(place(radius + stretch, 0, 0));  // top pole
  const int top = static_cast<int>(vertices.size()) - 1 - base;
  // The segment wraps around, so the last one closes on the first: ringVertex(1, 8) is
  // ringVertex(1, 0), index 1.
  auto ringVertex = [&](int r, int s) { return 1 + (r - 1) * kSegments + (s % kSegments); };
  auto insideOf = [&](int a) {
    // The nearest point of the shape's core segment: outward is away from it.
    Vector3 p = vertices[static_cast<size_t>(base + a)] - center;
    Vector3 core(0);
    // The clamp needs a stretch of zero or more, which both callers ensure. With zero, the core is
    // the centre itself.
    core[axis] = std::clamp(p[axis], -stretch, stretch);
    return center + core;
  };
  // Each segment adds one triangle at each pole and two for each of the four bands between rings.
  for (int s = 0; s < kSegments; ++s) {
    AppendOutward(vertices, indices, base, 0, ringVertex(1, s), ringVertex(1, s + 1), insideOf(0));
    AppendOutward(vertices, indices, base, top, ringVertex(kRings - 1, s + 1), ringVertex(kRings - 1, s), insideOf(top));
    for (int r = 1; r + 1 < kRings; ++r) {
      const int a = ringVertex(r, s), b = ringVertex(r, s + 1), c = ringVertex(r + 1, s + 1), d = ringVertex(r + 1, s);
      AppendOutward(vertices, indices, base, a, b, c, insideOf(a));
      AppendOutward(vertices, indices, base, a, c, d, insideOf(a));
    }
  }
}

}  // namespace

// --- Collider ----------------------------------------------------------------------------------

Collider::~Collider() {
  // Disabling, destroying and destruction can each reach the removal, so each first checks that a
  // record is still held.
  if (record_ && system_) system_->RemoveCollider(*this);
}

void Collider::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("isTrigger", isTrigger);
  v("center", center, Range(-100000, 100000));
  v.State("movesAsBody", movesAsBody);
}

void Collider::OnEnable() {
  if (World* w = world()) PhysicsSystem::Of(*w).AddCollider(*this);
}

void Collider::OnDisable() {
  if (record_ && system_) system_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (record_ && system_) system_->RemoveCollider(*this);
}

// Re-enters the collider so that the physics system takes in its changed shape. A collider without
// a record is left alone.
void Collider::RefreshShape() {
  if (!record_ || !system_) return;
  // Copied first because RemoveCollider is handed the collider itself and may clear its system_.
  PhysicsSystem* system = system_;
  system->RemoveCollider(*this);
  system->AddCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// Takes in all eight corners because, after a rotation, any of them can be the extreme. The result
// encloses the turned local box and can be larger than the shape: a sphere of radius 1 turned 45
// degrees about one axis gets half extents of about 1.41 on the other two.
void Collider::GetBounds(Vector3& min, Vector3& max) const {
  Vector3 lo, hi;
  GetLocalBounds(lo, hi);
  const Matrix4& m = transform().localToWorldMatrix();
  // Starting inverted lets the first corner set both ends. The lowest float is -max(), since min()
  // is the smallest positive normal value.
  min = Vector3(std::numeric_limits<float>::max());
  max = Vector3(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const Vector3 p(m * Vector4(corner, 1.0f));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

// --- BoxCollider -------------------------------------------------------------------------------

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("size", size, Range(0, 100000));
}

void BoxCollider::GetLocalBounds(Vector3& min, Vector3& max) const {
  // A negative size gives the same box as its positive twin, which keeps min from exceeding max.
  const Vector3 half = glm::abs(size) * 0.5f;
  min = center - half;
  max = center + half;
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  const size_t firstVertex = vertices.size(), firstIndex = indices.size();
  const int base = static_cast<int>(firstVertex);
  const Vector3 half = glm::abs(size) * 0.5f;
  // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    vertices.push_back(center + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
  }
  // Each face as two triangles of its four corners (corner index bits: x, y, z).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  // Corners run around the face, so both triangles share the diagonal from the first to the third:
  // face 0, 2, 6, 4 splits into 0, 2, 6 and 0, 6, 4.
  for (const auto& f : kFaces) {
    AppendOutward(vertices, indices, base, f[0], f[1], f[2], center);
    AppendOutward(vertices, indices, base, f[0], f[2], f[3], center);
  }
  ToWorld(transform(), vertices, indices, firstVertex, firstIndex);
}

// --- SphereCollider ----------------------------------------------------------------------------

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius, Range(0, 100000));
}

void SphereCollider::GetLocalBounds(Vector3& min, Vector3& max) const {
  const float r = std::fabs(radius);
  min = center - Vector3(r);
  max = center + Vector3(r);
}

void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  const size_t firstVertex = vertices.size(), firstIndex = indices.size();
  // With no stretch the ring shape is a plain sphere, its poles on the local y axis.
  AppendRoundShape(vertices, indices, center, std::fabs(radius), 0, 1);
  ToWorld(transform(), vertices, indices, firstVertex, firstIndex);
}

// --- CapsuleCollider ---------------------------------------------------------------------------

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius, Range(0, 100000));
  v("height", height, Range(0, 100000));
  v("direction", direction, Range(0, 2));
}

void CapsuleCollider::GetLocalBounds(Vector3& min, Vector3& max) const {
  const float r = std::fabs(radius);
  Vector3 half(r);
  // Height includes the round ends and cannot shrink the shape below a sphere: radius 0.5 gives a
  // half length of 1 for height 2, but 0.5 for height 0.6. The direction is clamped because it
  // indexes a vector.
  half[std::clamp(direction, 0, 2)] = std::max(r, std::fabs(height) * 0.5f);
  min = center - half;
  max = center + half;
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  const size_t firstVertex = vertices.size(), firstIndex = indices.size();
  const float r = std::fabs(radius);
  // The half length left after the round end: height 2 and radius 0.5 give 0.5, which puts the
  // poles 1 from the centre, as in the local bounds. A height below the diameter gives 0, a
  // sphere.
  const float stretch = std::max(0.0f, std::fabs(height) * 0.5f - r);
  AppendRoundShape(vertices, indices, center, r, stretch, std::clamp(direction, 0, 2));
  ToWorld(transform(), vertices, indices, firstVertex, firstIndex);
}

// --- MeshCollider ------------------------------------------------------------------------------

void MeshCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("vertices", vertices, Range(-100000, 100000));
  v("triangles", triangles, Range(0, 16777215));  // 2^24 vertices: more than a content file can hold
}

void MeshCollider::GetLocalBounds(Vector3& min, Vector3& max) const {
  // Without vertices the bounds shrink to a point at the centre, and front() is never called on an
  // empty list.
  if (vertices.empty()) {
    min = max = center;
    return;
  }
  min = max = vertices.front();
  for (const Vector3& p : vertices) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The offset is the same for every vertex, so adding it once to the finished bounds is enough.
  min += center;
  max += center;
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& outVertices, std::vector<int>& outIndices) const {
  const size_t firstVertex = outVertices.size(), firstIndex = outIndices.size();
  const int base = static_cast<int>(firstVertex);
  const int count = static_cast<int>(vertices.size());
  // All vertices are copied, even those no triangle uses, so that index a always maps to base + a.
  for (const Vector3& p : vertices) outVertices.push_back(p + center);
  // Triangles naming a vertex that does not exist are left out rather than read out of bounds.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // The winding is kept as given, since a free-form mesh has no known inside point to turn its
    // triangles away from.
    outIndices.push_back(base + a);
    outIndices.push_back(base + b);
    outIndices.push_back(base + c);
  }
  ToWorld(transform(), outVertices, outIndices, firstVertex, firstIndex);
}

}  // namespace engine
