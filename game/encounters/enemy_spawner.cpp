/*
 * Spawns a fixed list of enemies through the object pool when a body tagged Player enters, then
 * switches its own trigger off.
 */
#include "game/encounters/enemy_spawner.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/object_pool.h"

namespace game {

void EnemySpawner::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("enemiesToSpawn", enemiesToSpawn);
}

void EnemySpawner::OnTriggerEnter(engine::Collider& other) {
  // The body's tag: the object holding the collider's body, or the collider's own object.
  const engine::Rigidbody* body = other.attachedRigidbody();
  if (!(body ? body->CompareTag("Player") : other.CompareTag("Player"))) return;
  fw::ObjectPool& pool = fw::ObjectPool::Of(*world());
  for (const EnemySpawn& spawn : enemiesToSpawn) {
    // An entry without a template is skipped; one without a spawn point uses the trap's own
    // position.
    if (!spawn.enemyType) continue;
    const engine::Vector3 at = spawn.spawnPoint ? spawn.spawnPoint->position() : transform().position();
    pool.Spawn(*spawn.enemyType, at, engine::math::kIdentity);
  }
  // No flag records that the trap has sprung; turning the collider off is what keeps it from
  // firing again.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

}  // namespace game
