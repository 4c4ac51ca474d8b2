#include "engine/render_data/light.h"

namespace engine {

void Light::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("type", type);
  v("color", color);
  v("intensity", intensity);
  v("range", range);
  v("spotAngle", spotAngle);
  v("shadows", shadows);
}

}  // namespace engine
