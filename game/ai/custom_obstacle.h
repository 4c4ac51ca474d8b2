#pragma once

#include "engine/navigation/avoidance_obstacle.h"

namespace game {

// Makes a box-shaped scene piece solid for flying enemies. The box follows its object.
class CustomObstacle : public engine::AvoidanceObstacle {
  UC_COMPONENT(CustomObstacle, engine::AvoidanceObstacle)

public:
  engine::Vector3 scale{1, 1, 1};   // x width, y height, z depth
  engine::Vector3 center{0, 0, 0};  // in the object's local axes

  void Fields(engine::FieldVisitor& v) override;

  bool isStatic() const override { return false; }
  bool activeInEditor() const override { return true; }
  bool localCoordinates() const override { return true; }
  float height() const override { return scale.y; }
  bool debugDrawingOutOfDate() const override { return false; }

protected:
  void CreateObstacles() override;
};

}  // namespace game
