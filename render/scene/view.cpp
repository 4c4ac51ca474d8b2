#include "render/scene/view.h"

#include <algorithm>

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
  const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
  const float farPlane = std::max(camera.farClipPlane, nearPlane * 2);
  const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  const engine::Matrix4 projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
  view.viewProjection = projection * mirror * glm::inverse(cameraToWorld);
  return view;
}

}  // namespace render
