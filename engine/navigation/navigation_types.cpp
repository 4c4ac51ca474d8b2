/*
 * Makes both navigation components known to a type registry, one call for each, so that content
 * can name them.
 */
#include "engine/navigation/navigation_types.h"

#include "engine/core/type_registry.h"
#include "engine/navigation/local_avoidance_agent.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace engine {

void RegisterNavigationTypes(TypeRegistry& registry) {
  registry.AddComponent<NavMeshAgent>();
  registry.AddComponent<LocalAvoidanceAgent>();
}

}  // namespace engine
