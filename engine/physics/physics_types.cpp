/*
 * Registers the four collider components and the rigid body with the given registry, in one call,
 * so that they can be looked up as component types.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.AddComponent<BoxCollider>();
  registry.AddComponent<SphereCollider>();
  registry.AddComponent<CapsuleCollider>();
  registry.AddComponent<MeshCollider>();
  registry.AddComponent<Rigidbody>();
}

}  // namespace engine
