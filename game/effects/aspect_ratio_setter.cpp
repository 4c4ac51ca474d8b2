/*
 * Sets the fixed ratio once at start; an object without a camera is left alone.
 */
#include "game/effects/aspect_ratio_setter.h"

#include "engine/render_data/camera.h"

namespace game {

void AspectRatioSetter::Start() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->SetAspect(kAspect);
}

}  // namespace game
