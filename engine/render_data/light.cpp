#include "engine/render_data/light.h"

namespace engine {

void Light::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("lightType", lightType);
  v("color", color);
  v("intensity", intensity);
  v("range", range);
  v("spotAngle", spotAngle);
  v("shadows", shadows);
  v("flicker", flicker, Range(0, 1));
}

}  // namespace engine
