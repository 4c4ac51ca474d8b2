/*
 * Carries one shot from the pool, through the hand, into flight. SpawnProjectile parents it to the
 * hand, ReleaseProjectile detaches and launches it, and SpawnAndRelease launches at once without
 * parenting. spawnedProjectile is kept after the launch, which lets the enemy's death call back a
 * shot in flight. The death subscription is held just while the component is enabled.
 */
#include "game/attacks/projectile_attack.h"

#include "engine/core/world.h"
#include "game/attacks/fireball.h"
#include "game/attacks/pooled_projectile.h"
#include "game/encounters/enemy_damage_handler.h"

namespace game {

void ProjectileAttack::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("projectile", projectile);
  v("spawnPoint", spawnPoint);
  v("releasePoint", releasePoint);
  v.State("spawnedProjectile", spawnedProjectile);
  v("forceToAdd", forceToAdd, engine::Range(-100000, 100000));
  v.State("playerTransform", playerTransform);
  v.State("fireballReady", fireballReady);
  v("heightTargetOffset", heightTargetOffset, engine::Range(-100, 100));
  v.Op<&ProjectileAttack::SpawnProjectile>("SpawnProjectile");
  v.Op<&ProjectileAttack::ReleaseProjectile>("ReleaseProjectile");
  v.Op<&ProjectileAttack::SpawnAndRelease>("SpawnAndRelease");
}

void ProjectileAttack::Awake() {
  if (engine::GameObject* player = world()->FindWithTag("Player")) playerTransform = &player->transform();
}

void ProjectileAttack::OnEnable() {
  deathSource_ = GetComponent<EnemyDamageHandler>();
  // Looks upwards when this object has no damage handler itself; with none at all, death removes
  // nothing.
  if (!deathSource_) deathSource_ = GetComponentInParent<EnemyDamageHandler>();
  if (deathSource_) deathToken_ = deathSource_->OnDeath.Add([this] { RemoveSpawnedProjectile(); }, this);
}

void ProjectileAttack::OnDisable() {
  // The callback captures this, so it must not stay on a handler that may outlive the component.
  if (deathSource_ && deathToken_) deathSource_->OnDeath.Remove(deathToken_);
  deathToken_ = {};
  deathSource_ = nullptr;
}

void ProjectileAttack::SpawnProjectile() {
  if (!projectile) return;
  engine::Transform& hand = spawnPoint ? *spawnPoint : transform();
  engine::GameObject* shot = PooledProjectile::Spawn(*world(), *projectile, hand.position(), hand.rotation());
  shot->transform().SetParent(&hand);
  spawnedProjectile = shot;
}

void ProjectileAttack::ReleaseProjectile() {
  if (!spawnedProjectile || !spawnedProjectile->activeInHierarchy()) return;
  spawnedProjectile->transform().SetParent(nullptr);
  Launch(*spawnedProjectile);
}

void ProjectileAttack::SpawnAndRelease() {
  if (!projectile) return;
  engine::Transform& hand = spawnPoint ? *spawnPoint : transform();
  engine::GameObject* shot = PooledProjectile::Spawn(*world(), *projectile, hand.position(), hand.rotation());
  spawnedProjectile = shot;
  Launch(*shot);
  fireballReady = true;
}

void ProjectileAttack::Launch(engine::GameObject& shot) {
  // The source makes the fireball's sweep pass over the enemy's own body, and StillOurs later
  // reads it.
  if (auto* fireball = shot.GetComponent<Fireball>()) fireball->source = &transform();
  if (!playerTransform) return;
  const engine::Vector3 player = playerTransform->position();
  // With the player at height 2 and an offset of 1.5 the shot looks at height 3.5; without a
  // player it keeps the rotation it has.
  shot.transform().LookAt({player.x, player.y + heightTargetOffset, player.z});
}

void ProjectileAttack::RemoveSpawnedProjectile() {
  if (!spawnedProjectile || !spawnedProjectile->activeInHierarchy() || !StillOurs(*spawnedProjectile)) return;
  PooledProjectile::Return(*spawnedProjectile);
  spawnedProjectile = nullptr;
}

// A held shot is known by its parent, so spawnPoint has to be this object or lie below it; a
// flying one is known by its Fireball's source.
bool ProjectileAttack::StillOurs(const engine::GameObject& shot) const {
  // Once back in the pool a projectile may have been taken out again by another enemy: it is then
  // in that enemy's hand, or flying for it.
  if (const engine::Transform* hand = shot.transform().parent()) return hand == &transform() || hand->IsChildOf(transform());
  const auto* fireball = shot.GetComponent<Fireball>();
  return fireball && fireball->source == &transform();
}

}  // namespace game
