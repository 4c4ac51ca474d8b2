/*
 * Declares the camera's loadable fields with their ranges, looks up the scene's main camera and
 * turns a screen point into a world ray.
 */
#include "engine/render_data/camera.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

void Camera::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("fieldOfView", fieldOfView, Range(1, 179));
  v("aspect", aspect, Range(0.1, 10));
  v("nearClipPlane", nearClipPlane, Range(0.001, 100000));
  v("farClipPlane", farClipPlane, Range(0.01, 1000000));
  v("depth", depth, Range(-1000, 1000));
  v("backgroundColor", backgroundColor);
  v("ambientLight", ambientLight);
  v("fogDensity", fogDensity, Range(0, 1));
}

Camera* Camera::main(World& world) {
  Camera* found = nullptr;
  world.VisitObjects([&](GameObject& object) {
    if (!object.activeInHierarchy() || !object.CompareTag("MainCamera")) return true;
    std::vector<Camera*> cameras;
    object.GetComponents<Camera>(cameras);
    for (Camera* c : cameras) {
      if (c->enabled()) {
        found = c;
        // Returning false ends the walk, so the first match wins.
        return false;
      }
    }
    return true;
  });
  return found;
}

CameraRay Camera::ScreenPointToRay(Vector2 point, Vector2 screenSize) const {
  // A zero or negative screen size becomes 1, which keeps the divisions below finite.
  const float w = screenSize.x > 0 ? screenSize.x : 1, h = screenSize.y > 0 ? screenSize.y : 1;
  const float halfHeight = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // Offsets lie on a plane one unit ahead. At 60 degrees on a 200 by 100 screen, the right edge
  // gives 1 * 0.577 * 2 = 1.155. The ratio comes from screenSize, not from the aspect field.
  const float x = (point.x / w * 2 - 1) * halfHeight * (w / h);
  const float y = (point.y / h * 2 - 1) * halfHeight;
  const Transform& t = transform();
  return {t.position(), math::Normalized(t.forward() + t.right() * x + t.up() * y)};
}

}  // namespace engine
