#pragma once

// Something flying enemies steer around: one or more upright prisms (a polygon on the ground plane
// extruded upward by a height). A subclass answers a few questions about itself and adds its
// polygons in CreateObstacles(); this base registers them with the world's LocalAvoidance while
// the component is enabled and keeps them following the object when it is not static.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace engine {

class LocalAvoidance;

class AvoidanceObstacle : public Behaviour {
  UC_ABSTRACT_COMPONENT(AvoidanceObstacle, Behaviour)

public:
  struct Shape {
    std::vector<Vector3> vertices;  // as given to AddObstacle
    float height = 0;
  };
  // A shape placed in the world: the polygon's corners on the ground plane (y ignored) and the
  // vertical span it blocks.
  struct WorldShape {
    std::vector<Vector2> corners;  // x, z
    float bottom = 0;
    float top = 0;
  };

  ~AvoidanceObstacle() override;

  // The questions a subclass answers.
  // Static obstacles are placed once; others follow their object's movement.
  virtual bool isStatic() const { return true; }
  // We have no editor; kept so obstacle kinds can say so.
  virtual bool activeInEditor() const { return false; }
  // Whether the vertices are in the object's local axes (moved, turned and scaled with it) or in
  // world space.
  virtual bool localCoordinates() const { return false; }
  virtual float height() const { return 1; }
  // True asks for the shapes to be made again (CreateObstacles) before the next use.
  virtual bool debugDrawingOutOfDate() const { return false; }

  // The shapes as added, and as placed in the world for the current frame.
  const std::vector<Shape>& shapes() const { return shapes_; }
  const std::vector<WorldShape>& worldShapes();

  void OnEnable() override;
  void OnDisable() override;

protected:
  // Makes the shapes: calls AddObstacle once per shape.
  virtual void CreateObstacles() = 0;
  // A polygon of at least two vertices (two make a wall segment) and a non-negative height.
  // Broken shapes are refused with a message naming the object.
  void AddObstacle(const std::vector<Vector3>& vertices, float height);

private:
  friend class LocalAvoidance;

  void Recreate();
  void Place();

  LocalAvoidance* system_ = nullptr;
  std::vector<Shape> shapes_;
  std::vector<WorldShape> worldShapes_;
  Matrix4 placedWith_{0.0f};
  bool placed_ = false;
};

}  // namespace engine
