/*
 * Turns a camera into one world-to-clip matrix and six frustum planes taken from it, then tests
 * bounding spheres against those planes. Culling and projection share that matrix, so they agree
 * on what is in view.
 */
#include "render/scene/view.h"

#include <algorithm>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render_data/camera.h"

namespace render {

View View::Of(engine::Camera& camera, float aspect) {
  camera.SetAspect(aspect);
  const engine::Transform& t = camera.transform();
  View view;
  view.eye = t.position();
  view.right = t.right();
  view.up = t.up();
  const engine::Matrix4 cameraToWorld = engine::math::TRS(view.eye, t.rotation(), {1, 1, 1});
  const engine::Matrix4 mirror = glm::scale(engine::Matrix4(1.0f), engine::Vector3(1, 1, -1));
  // Keeps the depth range positive for the projection: near 5 with far 3 becomes 5 to 10.
  const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
  const float farPlane = std::max(camera.farClipPlane, nearPlane * 2);
  const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  const engine::Matrix4 projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
  // Applied right to left: world to camera, flip z, project.
  view.viewProjection = projection * mirror * glm::inverse(cameraToWorld);
  // A point is in view when -w <= x, y, z <= w in clip space: each bound is a sum or difference of
  // the matrix's last row and another row.
  const engine::Matrix4& m = view.viewProjection;
  const engine::Vector4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
  for (int axis = 0; axis < 3; ++axis) {
    view.frustum[axis * 2] = rows[3] + rows[axis];
    view.frustum[axis * 2 + 1] = rows[3] - rows[axis];
  }
  // With unit normals, the dot product in MaySee is a distance that can be compared with a radius.
  for (engine::Vector4& plane : view.frustum) plane /= glm::length(engine::Vector3(plane));
  return view;
}

bool View::MaySee(engine::Vector3 centre, float radius) const {
  for (const engine::Vector4& plane : frustum) {
    // With radius 1, a centre 2 behind a plane is out, but one 0.5 behind passes.
    if (glm::dot(engine::Vector3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

}  // namespace render
