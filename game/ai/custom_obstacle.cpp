#include "game/ai/custom_obstacle.h"

#include <cmath>
#include <vector>

namespace game {

void CustomObstacle::Fields(engine::FieldVisitor& v) {
  AvoidanceObstacle::Fields(v);
  v("scale", scale, engine::Range(0, 10000));
  v("center", center, engine::Range(-100000, 100000));
}

void CustomObstacle::CreateObstacles() {
  scale = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  static const engine::Vector3 kCorners[4] = {{1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {-1, 0, -1}};
  std::vector<engine::Vector3> vertices;
  vertices.reserve(4);
  for (const engine::Vector3& corner : kCorners) vertices.push_back(corner * (scale * 0.5f) + center);
  // The box's extruded height is its depth, while height() answers its y size: the scene pieces
  // are laid out with that in mind.
  AddObstacle(vertices, scale.z);
}

}  // namespace game
