/*
 * Forwards a behaviour's routine calls to its world's routine runner, refusing starts while the
 * behaviour cannot run.
 */
#include "engine/core/behaviour.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  World* w = world();
  if (!w || !gameObject().activeInHierarchy() || isMarkedForDestroy()) {
    std::fprintf(stderr, "routine not started: %s on \"%s\" is not active\n", TypeName(),
                 gameObject().HierarchyPath().c_str());
    return {};
  }
  // Moved, so the runner takes over the routine; a refused one ends with the parameter.
  return w->routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
  // Without a world, stopping does nothing.
  if (World* w = world()) w->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (World* w = world()) w->routines().StopAll(*this);
}

}  // namespace engine
