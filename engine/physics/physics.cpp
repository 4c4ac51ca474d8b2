/*
 * Forwards each static call to the PhysicsSystem of the world passed in and keeps no state of its
 * own. The lookup creates that system on first use and applies the project's ignored layer pairs,
 * so even a getter can add a system to the world. Range checks and clamping are left to the
 * system.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_system.h"

namespace engine {

bool Physics::Raycast(World& world, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
  return PhysicsSystem::Of(world).Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(world, origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(World& world, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggers triggers) {
  // A radius that is not above 0 turns the sweep into a plain raycast.
  return PhysicsSystem::Of(world).SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapBox(World& world, Vector3 center, Vector3 halfExtents, Quaternion orientation,
                        Collider** results, int capacity, int layerMask, QueryTriggers triggers) {
  // Unused slots are cleared: with capacity 8 and 3 hits, results[3] to results[7] become null.
  return PhysicsSystem::Of(world).OverlapBox(center, halfExtents, orientation, results, capacity, layerMask, triggers);
}

int Physics::OverlapSphere(World& world, Vector3 center, float radius, Collider** results, int capacity,
                           int layerMask, QueryTriggers triggers) {
  return PhysicsSystem::Of(world).OverlapSphere(center, radius, results, capacity, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(World& world, int layer1, int layer2, bool ignore) {
  // Takes colliders out and re-adds them so existing pairs are filtered again; costly in a large
  // scene.
  PhysicsSystem::Of(world).IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(World& world, int layer1, int layer2) {
  // A layer outside 0..31 gives false here, yet CollisionMask gives it 0, colliding with nothing.
  return PhysicsSystem::Of(world).GetIgnoreLayerCollision(layer1, layer2);
}

int Physics::CollisionMask(World& world, int layer) { return PhysicsSystem::Of(world).CollisionMask(layer); }

}  // namespace engine
