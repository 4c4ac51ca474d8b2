#pragma once

// How a camera's view becomes OpenGL's: the scene's frame is left-handed (z forward), OpenGL's
// eye space looks down -z, so the view mirrors z. The mirror leaves the picture's x and y as they
// are, so front faces still run clockwise on the screen: the renderer culls with that winding.

#include "engine/math/math.h"

namespace engine {
class Camera;
}

namespace render {

struct View {
  engine::Matrix4 viewProjection{1.0f};
  engine::Vector3 eye{0, 0, 0};
  engine::Vector3 right{1, 0, 0};
  engine::Vector3 up{0, 1, 0};
  // The six planes that bound what the camera sees, each facing inward (xyz normal, w offset).
  engine::Vector4 frustum[6];

  // False only for a sphere wholly outside the view; a sphere near a corner may still pass.
  bool MaySee(engine::Vector3 centre, float radius) const;

  // The camera's view at that aspect; also sets the camera's aspect to it.
  static View Of(engine::Camera& camera, float aspect);
};

}  // namespace render
