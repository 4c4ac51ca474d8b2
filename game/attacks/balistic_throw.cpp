#include "game/attacks/balistic_throw.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/attacks/balistic_projectile.h"
#include "game/attacks/pooled_projectile.h"

namespace game {

void BalisticThrow::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("projectile", projectile);
  v.State("Target", Target);
  v("projectileSpawnPoint", projectileSpawnPoint);
  v("projectileReleasePoint", projectileReleasePoint);
  v.State("spawnedProjectile", spawnedProjectile);
  v.Op<&BalisticThrow::SpawnProjectile>("SpawnProjectile");
  v.Op<&BalisticThrow::ReleaseProjectile>("ReleaseProjectile");
}

void BalisticThrow::SpawnProjectile() {
  engine::World& w = *world();
  engine::GameObject* player = w.FindWithTag("Player");
  Target = player ? &player->transform() : nullptr;
  if (!projectile) return;
  engine::Transform& hand = projectileSpawnPoint ? *projectileSpawnPoint : transform();
  engine::GameObject* held = PooledProjectile::Spawn(w, *projectile, hand.position(), engine::math::kIdentity);
  held->transform().SetParent(&hand);
  spawnedProjectile = held;
}

void BalisticThrow::ReleaseProjectile() {
  // The clip releases only what it took; a projectile the pool has since taken back stays there.
  if (!spawnedProjectile || !spawnedProjectile->activeInHierarchy() || !Target) return;
  auto* thrown = spawnedProjectile->GetComponent<BalisticProjectile>();
  if (!thrown) return;
  thrown->source = &transform();
  thrown->SetTarget(AimPoint());
  spawnedProjectile = nullptr;
}

engine::Vector3 BalisticThrow::AimPoint() const {
  // 1.5 above the player's feet. The player's object stands at the middle of its body, so the
  // feet are the bottom of its collider; 1.5 above its middle would sail over its head.
  engine::Vector3 aim = Target->position();
  if (const auto* body = Target->gameObject().GetComponent<engine::Collider>()) {
    engine::Vector3 low, high;
    body->GetBounds(low, high);
    aim.y = low.y;
  }
  return aim + engine::math::kUp * kAimAboveFeet;
}

}  // namespace game
