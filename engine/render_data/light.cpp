/*
 * Declares the light's fields after the base component's, with a range on each number that content
 * may set.
 */
#include "engine/render_data/light.h"

namespace engine {

void Light::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("lightType", lightType);
  v("color", color);
  v("intensity", intensity, Range(0, 100));
  v("range", range, Range(0, 10000));
  v("spotAngle", spotAngle, Range(1, 179));
  v("shadows", shadows);
  v("flicker", flicker, Range(0, 1));
}

}  // namespace engine
