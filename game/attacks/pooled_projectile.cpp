/*
 * Wraps the shared object pool for projectiles and impact effects, and holds the sweep that tells
 * a flying shot what it touched. Spawn and Return both cut the projectile loose from its parent. A
 * caller that wants it in a hand therefore parents it after Spawn.
 */
#include "game/attacks/pooled_projectile.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/object_pool.h"

namespace game {

engine::GameObject* PooledProjectile::Spawn(engine::World& world, const engine::GameObject& original,
                                            engine::Vector3 position, engine::Quaternion rotation) {
  engine::GameObject* projectile = fw::ObjectPool::Of(world).Spawn(original, position, rotation);
  projectile->transform().SetParent(nullptr);
  return projectile;
}

void PooledProjectile::Return(engine::GameObject& projectile) {
  projectile.transform().SetParent(nullptr);
  fw::ObjectPool::Of(*projectile.world()).Despawn(projectile);
}

void PooledProjectile::SpawnHitEffect(engine::World& world, const engine::Ref<engine::GameObject>& effect,
                                      const engine::RaycastHit& hit) {
  if (effect) fw::ObjectPool::Of(world).Spawn(*effect, hit.point, engine::math::LookRotation(hit.normal));
}

bool PooledProjectile::Sweep(engine::World& world, engine::Vector3 from, engine::Vector3 to,
                             const engine::Transform* thrower, engine::RaycastHit& hit) {
  const engine::Vector3 motion = to - from;
  const float length = engine::math::Magnitude(motion);
  // Written as a negation so that a NaN length is turned away along with zero, before the
  // division.
  if (!(length > 0)) return false;
  if (!engine::Physics::SphereCast(world, from, kHitRadius, motion / length, hit, length)) return false;
  const engine::Transform* struck = hit.collider ? &hit.collider->transform() : nullptr;
  // The struck collider is still in hit here, so a caller may read hit only after a true result.
  if (thrower && struck && (struck == thrower || struck->IsChildOf(*thrower))) return false;
  return true;
}

}  // namespace game
