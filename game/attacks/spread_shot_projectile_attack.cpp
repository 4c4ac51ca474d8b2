/*
 * Fires a random number of shots from one point in a single call, each aimed at the player's
 * current position and then knocked off that line on its own. Each shot gets this enemy as its
 * source, so its Fireball passes over the enemy's body. The player is looked up once, in Start.
 */
#include "game/attacks/spread_shot_projectile_attack.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/attacks/fireball.h"
#include "game/attacks/pooled_projectile.h"

namespace game {

void SpreadShotProjectileAttack::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("projectilesReady", projectilesReady);
  v("projectile", projectile);
  v.State("playerTransform", playerTransform);
  v("projectileSpawnPoint", projectileSpawnPoint);
  v("spread", spread, engine::Range(0, 180));
  v("targetHeightOffset", targetHeightOffset, engine::Range(-100, 100));
  v("minimumProjectiles", minimumProjectiles, engine::Range(0, kSlots));
  v("maximumProjectiles", maximumProjectiles, engine::Range(0, kSlots));
  v.Op<&SpreadShotProjectileAttack::SpawnAndRelease>("SpawnAndRelease");
}

void SpreadShotProjectileAttack::Start() {
  if (engine::GameObject* player = world()->FindWithTag("Player")) playerTransform = &player->transform();
}

void SpreadShotProjectileAttack::SpawnAndRelease() {
  engine::World& w = *world();
  engine::Random& random = w.random();
  // The + 1 lets maximumProjectiles itself be drawn: limits of 3 and 5 give 3, 4 or 5 shots.
  const int count = std::min(random.Range(minimumProjectiles, maximumProjectiles + 1), kSlots);
  if (count <= 0 || !projectile) return;
  const engine::Vector3 from = projectileSpawnPoint ? projectileSpawnPoint->position() : transform().position();
  for (int i = 0; i < count; ++i) {
    // The identity rotation matters only when there is no player: the cone then opens around the
    // world's forward axis.
    engine::GameObject* shot = PooledProjectile::Spawn(w, *projectile, from, engine::math::kIdentity);
    if (auto* fireball = shot->GetComponent<Fireball>()) fireball->source = &transform();
    engine::Transform& t = shot->transform();
    if (playerTransform) {
      const engine::Vector3 player = playerTransform->position();
      t.LookAt({player.x, player.y + targetHeightOffset, player.z});
    }
    // A roll about the aim line, then a turn off it about the rolled up axis: the shot leaves the
    // line by the turn's angle, towards a random side.
    t.Rotate(engine::math::kForward, static_cast<float>(random.Range(0, 360)), engine::Space::Self);
    // After a roll of 90 degrees the shot's up axis lies sideways, so this turn tilts it up or
    // down instead of left or right.
    t.Rotate(engine::math::kUp, static_cast<float>(random.Range(-spread, spread)), engine::Space::Self);
    spawnedProjectiles[static_cast<size_t>(i)] = shot;
    spawnedProjectiles.fill(nullptr);
  }
}

}  // namespace game
