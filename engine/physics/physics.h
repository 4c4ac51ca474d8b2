#pragma once

// The physics queries and settings game code uses: rays, sphere casts, overlap tests and the
// layer collision matrix. Each query first brings the physics world up to date with any transform
// moved since the last step, so it sees the scene as it stands now.
//
// Layer masks have bit n set for layer n. The default mask is every layer but "Ignore Raycast".
// Queries hit trigger colliders unless asked not to.

#include <limits>

#include "engine/core/project_settings.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class World;

class Physics {
public:
  static constexpr float kGravity = -9.81f;  // along y
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultMask = ProjectSettings::kDefaultRaycastMask;

  // The first collider along the ray, within maxDistance. `direction` need not be unit length.
  static bool Raycast(World& world, Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultMask,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultMask, QueryTriggers triggers = QueryTriggers::Collide);
  // The first collider a sphere of `radius` touches when swept from `origin` along `direction`.
  // Colliders the sphere already overlaps where it starts may or may not be reported.
  static bool SphereCast(World& world, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultMask,
                         QueryTriggers triggers = QueryTriggers::Collide);

  // The colliders overlapping the box or sphere, written to results[0..count) without allocating;
  // at most `capacity` are written, the count is returned. A collider is listed once.
  static int OverlapBox(World& world, Vector3 center, Vector3 halfExtents, Quaternion orientation,
                        Collider** results, int capacity, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
  static int OverlapSphere(World& world, Vector3 center, float radius, Collider** results, int capacity,
                           int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

  // The layer collision matrix: every pair of layers collides unless told otherwise. Layers
  // outside 0..31 are ignored.
  static void IgnoreLayerCollision(World& world, int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(World& world, int layer1, int layer2);
  // The layers that objects on `layer` collide with, as a mask.
  static int CollisionMask(World& world, int layer);
};

}  // namespace engine
