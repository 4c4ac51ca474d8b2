/*
 * Passes a visitor the base component's fields, then its own two.
 */
#include "engine/render_data/mesh_renderer.h"

namespace engine {

void MeshRenderer::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("material", material);
  v("castShadows", castShadows);
}

}  // namespace engine
