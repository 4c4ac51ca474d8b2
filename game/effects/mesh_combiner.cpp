/*
 * Gathers each mesh with its world matrix, switches the source objects off, and gives the combined
 * mesh to the object's own filter. Without a filter of its own it logs the object's path and
 * changes nothing.
 */
#include "game/effects/mesh_combiner.h"

#include <cstdio>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render_data/mesh_combine.h"
#include "engine/render_data/mesh_filter.h"

namespace game {

void MeshCombiner::Start() {
  auto* own = GetComponent<engine::MeshFilter>();
  if (!own) {
    std::fprintf(stderr, "MeshCombiner on \"%s\" has no MeshFilter of its own to combine into\n",
                 gameObject().HierarchyPath().c_str());
    return;
  }
  std::vector<engine::MeshFilter*> filters;
  gameObject().GetComponentsInChildren(filters);  // its own first
  std::vector<engine::CombinePart> parts;
  parts.reserve(filters.size());
  std::vector<engine::Ref<engine::GameObject>> sources;
  for (engine::MeshFilter* filter : filters) {
    parts.push_back({filter->sharedMesh(), filter->transform().localToWorldMatrix()});
    sources.emplace_back(&filter->gameObject());
  }
  for (const auto& source : sources) {
    if (source) source->SetActive(false);
  }
  own->SetSharedMesh(engine::CombineMeshes(parts));
  // The object's own filter is among the sources, so the loop above switched this object off too;
  // it must come back on to show the result.
  gameObject().SetActive(true);
}

}  // namespace game
