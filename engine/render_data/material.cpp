#include "engine/render_data/material.h"

namespace engine {

void Material::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("color", color);
  v("emission", emission);
  v("rim", rim);
  v("texture", texture);
}

}  // namespace engine
