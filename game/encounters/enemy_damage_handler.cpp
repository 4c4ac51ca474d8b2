/*
 * Turns hits into lost health and decides how the enemy ends. Damage does the sums and checks for
 * a burst first, then for an ordinary death, which Die carries out and DestroyCorpse finishes
 * later. The flags isDead, goreSpawned and spawnedPickup are shared by these paths, so that one
 * enemy is counted once, bursts once and drops one pickup, even when its corpse is shot apart.
 */
#include "game/encounters/enemy_damage_handler.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "framework/object_pool.h"
#include "game/ai/enemy_scaling.h"
#include "game/flow/game_manager.h"
#include "game/flow/run_summary.h"

namespace game {

void EnemyDamageHandler::TakeStorageOf(engine::Component& old) {
  // The base part goes first. The cast below is unchecked, so old must really be an
  // EnemyDamageHandler.
  fw::DamageHandler::TakeStorageOf(old);
  OnDeath.TakeStorageOf(static_cast<EnemyDamageHandler&>(old).OnDeath);
}

void EnemyDamageHandler::Fields(engine::FieldVisitor& v) {
  DamageHandler::Fields(v);
  v("shouldSpawnBloodDecal", shouldSpawnBloodDecal);
  v("voiceAudio", voiceAudio);
  v("hitSound", hitSound);
  v.State("isDead", isDead);
  v("canSpawnPickups", canSpawnPickups);
  v.State("enemyGroup", enemyGroup);
  v("minHealthToGore", minHealthToGore, engine::Range(-1000000, 0));
  v("bloosSplash", bloosSplash);
  v("goreBit", goreBit);
  v.State("goreSpawned", goreSpawned);
  v.State("spawnedPickup", spawnedPickup);
  v.State("a", a);
  v("usesGenericAnimation", usesGenericAnimation);
}

void EnemyDamageHandler::Prepare() {
  // Scaled before the base class prepares, so anything it takes from maxHealth is already the
  // scaled figure.
  maxHealth = EnemyScaling::Current().MaxHealth(maxHealth);
  DamageHandler::Prepare();
  audioSource = GetComponent<engine::AudioSource>();
}

void EnemyDamageHandler::Start() {
  a = GetComponent<engine::Animator>();
  if (!a) a = GetComponentInChildren<engine::Animator>();
}

void EnemyDamageHandler::Damage(const fw::DamageInfo& hit) {
  float d = hit.damage;
  GameManager* manager = GameManager::instance();
  // The rune adds a tenth of the hit: 20 becomes 22.
  if (manager && manager->hasPlusDamageRune) d += d * 0.1f;
  if (manager && manager->currentPowerup() == PowerUpTypes::Damage) d += 100000;  // any hit kills
  currentHealth -= d;

  // With the default limit of -10, an enemy at 5 health hit for 12 drops to -7 and dies the
  // ordinary way; 3 more on the corpse reach -10 and burst it.
  if (currentHealth <= static_cast<float>(minHealthToGore) && !goreSpawned) {
    goreSpawned = true;
    SpawnGore();
    if (canSpawnPickups && !spawnedPickup) {
      SpawnPickup();
      spawnedPickup = true;
    }
    // Only an enemy of a wave is closed off here. One without an area keeps isDead false and goes
    // on to Die below, which counts the kill and raises OnDeath instead. A corpse was counted when
    // it died, so it skips this.
    if (!isDead && enemyGroup.area) {
      enemyGroup.EnemyDiedInGroup();
      isDead = true;
      RunSummary::Of(*world()).EnemyKilled(gameObject().name());
      OnDeath.Invoke();
    }
    world()->Destroy(gameObject());
  }
  if (isDead) return;
  if (currentHealth <= 0) Die();
  // A voice still playing is left alone, so the hit sound does not cut off the death sound Die has
  // just started.
  if (voiceAudio && !voiceAudio->isPlaying()) {
    voiceAudio->SetClip(hitSound);
    voiceAudio->Play();
  }
  if (!usesGenericAnimation && a) a->SetTrigger("Hit");
}

void EnemyDamageHandler::Die() {
  if (isDead) return;
  // A clone keeps its template's name, so the name is the enemy's kind.
  RunSummary::Of(*world()).EnemyKilled(gameObject().name());
  // Listeners run here before isDead is set, while a burst sets it first, so they cannot rely on
  // that flag.
  OnDeath.Invoke();
  engine::World& w = *world();
  GameManager* manager = GameManager::instance();
  if (shouldSpawnBloodDecal && manager && manager->bloodDecal) {
    const engine::Vector3 above = transform().position() + engine::Vector3(0, w.random().Range(3.0f, 5.0f), 0);
    fw::ObjectPool::Of(w).Spawn(*manager->bloodDecal, above, manager->bloodDecal->transform().rotation());
  }
  if (voiceAudio) {
    voiceAudio->SetClip(deathSound);
    voiceAudio->Play();
  }
  if (a) a->SetTrigger("Die");
  isDead = true;
  if (enemyGroup.area) enemyGroup.EnemyDiedInGroup();
  StartCoroutine(DestroyCorpse());
}

engine::Routine EnemyDamageHandler::DestroyCorpse() {
  co_await engine::WaitForSeconds{1};
  // One death, one drop: a corpse that bursts afterwards leaves no second pickup.
  if (canSpawnPickups && !spawnedPickup) {
    SpawnPickup();
    spawnedPickup = true;
  }
  co_await engine::WaitForSeconds{2};
  world()->Destroy(gameObject());
}

void EnemyDamageHandler::SpawnGore() {
  // Without splashes there is no gore at all, not even the flying bits.
  if (bloosSplash.empty()) return;
  engine::World& w = *world();
  fw::ObjectPool& pool = fw::ObjectPool::Of(w);
  const engine::Vector3 at = transform().position();
  const engine::Quaternion noRotation(1, 0, 0, 0);
  const engine::Ref<engine::GameObject>& splash = bloosSplash[static_cast<size_t>(w.random().Range(0, static_cast<int>(bloosSplash.size())))];
  if (splash) pool.Spawn(*splash, at, noRotation);
  // The upper bound is excluded, hence the + 1: 3, 4 or 5 bits. The clone pools are readied from
  // the same constant, so raising it raises both.
  const int bits = w.random().Range(3, kMostGoreBits + 1);
  for (int i = 0; i < bits; ++i) {
    engine::GameObject* bit = goreBit ? pool.Spawn(*goreBit, at, noRotation) : nullptr;
    const float x = w.random().Range(20.0f, 50.0f);
    const float y = w.random().Range(20.0f, 50.0f);
    const float z = w.random().Range(20.0f, 50.0f);
    // Every bit flies toward positive x, y and z of the world.
    if (auto* body = bit ? bit->GetComponent<engine::Rigidbody>() : nullptr) body->AddForce({x, y, z}, engine::ForceMode::Force);
  }
}

// Neither checks nor sets spawnedPickup; the callers must do both to keep to one drop.
void EnemyDamageHandler::SpawnPickup() { gameObject().SendMessage("SpawnPickup"); }

}  // namespace game
