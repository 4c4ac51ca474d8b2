#pragma once

// Blended-shape meshes kept on disk (kept_results.h). Building a mesh from its shapes samples
// their distance over a whole grid, which is most of what loading the content costs; the result
// depends only on the shapes, the cell size and the program that builds them, which are its input.
// Only meshes that build without a problem are kept, so a problem is reported on every load.

#include <string>
#include <vector>

#include "engine/render_data/shape_mesh.h"

namespace engine {

class Mesh;

// BuildShapeMesh, or the mesh kept from the same build.
std::vector<std::string> BuildShapeMeshKept(const std::vector<MeshShape>& shapes, float cellSize, Mesh& mesh);

}  // namespace engine
