#pragma once

namespace engine {

class TypeRegistry;

// The physics component types content may name: colliders and rigid bodies.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
