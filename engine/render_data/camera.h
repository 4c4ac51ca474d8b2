#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

class World;

struct CameraRay {
  Vector3 origin;
  Vector3 direction;  // unit length
};

// A perspective view from its object along its forward axis.
class Camera final : public Component {
  UC_COMPONENT(Camera, Component)

public:
  void Fields(FieldVisitor& v) override;

  float fieldOfView = 60;  // vertical, degrees
  float aspect = 16.f / 9.f;  // width / height; the renderer sets it to the window's
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Cameras draw in order of depth; a higher depth draws over a lower one.
  float depth = 0;
  Color backgroundColor = Color::Black();
  // The light every surface gets whatever lamps are near: a dungeon is dim, not black.
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  // Distance fog that fades far surfaces into the background colour; 0 is clear air, 0.05 a
  // smoky hall whose far end (about 40 m) is nearly gone.
  float fogDensity = 0;

  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  void SetAspect(float a) { aspect = a; }

  // The first enabled camera on an active object tagged "MainCamera", in lookup order; or null.
  static Camera* main(World& world);

  // The ray from the camera through a screen point (pixels, origin bottom-left).
  CameraRay ScreenPointToRay(Vector2 point, Vector2 screenSize) const;
};

}  // namespace engine
