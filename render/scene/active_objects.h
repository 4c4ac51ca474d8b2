#pragma once

// Walks the world's active objects in lookup order (objects kept alive across loads first, then
// the loaded scene; depth first, parent before children, children in order), skipping whole
// inactive branches. Drawing only reads the scene, so the walk needs none of the copies that keep
// the world's own visit safe against changes; it allocates nothing.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace render {

namespace detail {
template <class Visit>
void VisitActiveTree(const engine::GameObject& object, Visit& visit) {
  if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return;
  visit(object);
  for (const engine::Transform* child : object.transform().children()) VisitActiveTree(child->gameObject(), visit);
}
}  // namespace detail

template <class Visit>
void ForEachActiveObject(const engine::World& world, Visit visit) {
  for (const engine::Scene* scene : {&world.keptAliveScene(), &world.activeScene()}) {
    for (const engine::GameObject* root : scene->roots) detail::VisitActiveTree(*root, visit);
  }
}

}  // namespace render
