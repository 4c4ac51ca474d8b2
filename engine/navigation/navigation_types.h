#pragma once

namespace engine {

class TypeRegistry;

// The navigation component types content may name: NavMeshAgent, LocalAvoidanceAgent.
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace engine
