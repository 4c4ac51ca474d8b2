/*
 * Chooses the mesh an object draws, with a set mesh taking precedence over a named primitive.
 * Awake only reports an unknown name; sharedMesh then returns null for it.
 */
#include "engine/render_data/mesh_filter.h"

#include <cstdio>

#include "engine/core/game_object.h"

namespace engine {

void MeshFilter::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("primitive", primitive);
  v("mesh", mesh);
}

void MeshFilter::Awake() {
  // This test also builds and caches a known primitive, so later lookups just find it.
  if (!mesh && !primitive.empty() && !PrimitiveMesh(primitive)) {
    std::string known;
    for (const std::string& name : PrimitiveNames()) known += (known.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "%s.MeshFilter.primitive: unknown primitive \"%s\" (known: %s)\n",
                 gameObject().HierarchyPath().c_str(), primitive.c_str(), known.c_str());
  }
}

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
  if (mesh) return std::static_pointer_cast<Mesh>(mesh.asset());
  return primitive.empty() ? nullptr : PrimitiveMesh(primitive);
}

}  // namespace engine
