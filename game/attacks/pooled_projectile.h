#pragma once

// What every enemy projectile shares: it comes from the object pool and goes back to it, it is
// never left hanging under an enemy that will be destroyed, and it does not fly for ever. Rooms are
// closed, so a shot that is still flying after kMaximumFlightTime has left the room through some
// gap and goes back to the pool.

#include "engine/core/game_object.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class World;
}

namespace game {

struct PooledProjectile {
  static constexpr float kMaximumFlightTime = 12;  // seconds
  static constexpr float kHitRadius = 0.2f;        // of the sphere swept along each frame's motion

  // An active instance of the template at the pose, at the root of the scene.
  static engine::GameObject* Spawn(engine::World& world, const engine::GameObject& original, engine::Vector3 position,
                                   engine::Quaternion rotation);
  // Back to the pool, out of whatever hand still held it.
  static void Return(engine::GameObject& projectile);
  // The impact effect at the hit point, facing out of the surface.
  static void SpawnHitEffect(engine::World& world, const engine::Ref<engine::GameObject>& effect, const engine::RaycastHit& hit);
  // Sweeps the projectile's small sphere from `from` to `to`. Hits on the thrower's own body are
  // passed over: a shot leaves from inside or beside the hand, and a sweep that starts inside a
  // collider may report it.
  static bool Sweep(engine::World& world, engine::Vector3 from, engine::Vector3 to, const engine::Transform* thrower,
                    engine::RaycastHit& hit);
};

}  // namespace game
