/*
 * Turns the polygons a subclass supplies into flat footprints with a vertical span, which
 * LocalAvoidance reads while steering. Enabling builds the shapes and then registers. Placement
 * waits until worldShapes() is called, and placed_ marks whether the cached result still holds.
 */
#include "engine/navigation/avoidance_obstacle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/navigation/local_avoidance.h"

namespace engine {

// The system keeps raw pointers, so the obstacle must remove itself; system_ is already null if
// the system went first.
AvoidanceObstacle::~AvoidanceObstacle() {
  if (system_) system_->Unregister(*this);
}

void AvoidanceObstacle::OnEnable() {
  World* w = world();
  if (!w) return;
  Recreate();
  system_ = &LocalAvoidance::Of(*w);
  system_->Register(*this);
}

void AvoidanceObstacle::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
  shapes_.clear();
  worldShapes_.clear();
  placed_ = false;
}

void AvoidanceObstacle::Recreate() {
  shapes_.clear();
  CreateObstacles();
  // Needed even when CreateObstacles adds nothing, or the old footprints would stay in
  // worldShapes_.
  placed_ = false;
}

void AvoidanceObstacle::AddObstacle(const std::vector<Vector3>& vertices, float shapeHeight) {
  const char* problem = nullptr;
  if (vertices.size() < 2) {
    problem = "an obstacle needs at least two vertices";
  } else if (!std::isfinite(shapeHeight) || shapeHeight < 0) {
    problem = "an obstacle's height must be a non-negative number";
  } else {
    for (const Vector3& v : vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) problem = "an obstacle vertex is not a number";
    }
  }
  if (problem) {
    std::fprintf(stderr, "avoidance: %s (%s): %s; obstacle left out\n", gameObject().HierarchyPath().c_str(),
                 TypeName(), problem);
    return;
  }
  shapes_.push_back(Shape{vertices, shapeHeight});
  placed_ = false;
}

const std::vector<AvoidanceObstacle::WorldShape>& AvoidanceObstacle::worldShapes() {
  if (debugDrawingOutOfDate()) Recreate();
  // Constrain can reach this 128 times per obstacle in one move (64 steps, two passes), so
  // unchanged placements are reused. A static obstacle ignores later transform changes until its
  // shapes are remade.
  if (!placed_ || (!isStatic() && transform().localToWorldMatrix() != placedWith_)) Place();
  return worldShapes_;
}

void AvoidanceObstacle::Place() {
  const bool local = localCoordinates();
  const Transform& t = transform();
  worldShapes_.clear();
  for (const Shape& shape : shapes_) {
    WorldShape placed;
    placed.bottom = std::numeric_limits<float>::infinity();
    for (const Vector3& v : shape.vertices) {
      const Vector3 w = local ? t.TransformPoint(v) : v;
      placed.corners.push_back({w.x, w.z});
      placed.bottom = std::min(placed.bottom, w.y);
    }
    // Height counts up from the lowest placed vertex, unscaled by the transform: vertices at y 2
    // and 3 with height 4 block 2 to 6.
    placed.top = placed.bottom + shape.height;
    worldShapes_.push_back(std::move(placed));
  }
  placedWith_ = t.localToWorldMatrix();
  placed_ = true;
}

}  // namespace engine
