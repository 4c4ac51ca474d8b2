#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render_data/mesh.h"

namespace engine {

struct CombinePart {
  std::shared_ptr<const Mesh> mesh;
  Matrix4 transform{1.0f};  // where the part goes: usually its object's local-to-world matrix
};

// Appends every part, placed by its matrix, to `target` (whose own contents stay first): vertices
// moved, normals turned (and kept unit length), indices offset. Parts without normals or uvs get
// zero ones, so the arrays stay one per vertex. Parts with no mesh are skipped.
void CombineMeshes(Mesh& target, const std::vector<CombinePart>& parts);
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombinePart>& parts);

}  // namespace engine
