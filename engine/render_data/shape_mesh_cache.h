#pragma once

// Blended-shape meshes kept on disk. Building a mesh from its shapes samples their distance over
// a whole grid, which is most of what loading the content costs; the result depends only on the
// shapes, the cell size and the program that builds them. A built mesh is kept in the cache folder
// under a digest of those, with the shapes themselves written beside it, so a file is only taken
// for exactly the same build; a file that is damaged, cut short or written for other shapes is
// built over and replaced. Files are written atomically. Only meshes that build without a problem
// are kept, so a problem is reported on every load.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render_data/shape_mesh.h"

namespace engine {

class Mesh;

// Where meshes built from now on are kept (a folder two levels inside a data folder, as
// <data>/cache/meshes: it is made only when the data folder is already there), and what tells this
// build of the program from others (its version and build); an empty folder keeps none, which is
// how a program starts.
void SetShapeMeshCache(const std::filesystem::path& folder, const std::string& programBuild);

// BuildShapeMesh, or the mesh kept from the same build.
std::vector<std::string> BuildShapeMeshKept(const std::vector<MeshShape>& shapes, float cellSize, Mesh& mesh);

}  // namespace engine
