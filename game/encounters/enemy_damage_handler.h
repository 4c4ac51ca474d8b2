#pragma once

// An enemy's health. It takes the player's hits (the damage rune and the damage power-up added),
// plays the hit sound and the hit animation, and ends in one of two ways: an ordinary death (death
// sound and animation, a blood decal, a pickup a second later, the corpse gone three seconds after
// death) or a burst (blood and flying bits, the body gone at once, its pickup with it). Either way
// the enemy's wave hears that one enemy is gone, and OnDeath is raised for the enemy's mind and
// attacks. A corpse still takes hits: shot down far enough it bursts, telling its wave nothing more.
//
// The pickup is dropped through the named message "SpawnPickup" on the enemy's own object, which
// its pickup dropper answers.

#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "framework/damage/damage_handler.h"
#include "game/encounters/enemy_wave.h"

namespace game {

class EnemyDamageHandler : public fw::DamageHandler {
  UC_COMPONENT(EnemyDamageHandler, fw::DamageHandler)

public:
  using DeathAction = engine::Event<>;

  bool shouldSpawnBloodDecal = true;
  DeathAction OnDeath;  // raised once, when the enemy dies or bursts
  engine::Ref<engine::AudioSource> voiceAudio;
  engine::AssetRef<engine::AudioClip> hitSound;
  bool isDead = false;
  bool canSpawnPickups = false;
  EnemyWaveRef enemyGroup;  // set when a wave spawns the enemy
  int minHealthToGore = -10;
  std::vector<engine::Ref<engine::GameObject>> bloosSplash;  // templates
  engine::Ref<engine::GameObject> goreBit;                   // a template
  static constexpr int kMostGoreBits = 5;                    // a burst throws 3 to this many bits
  bool goreSpawned = false;
  bool spawnedPickup = false;
  engine::Ref<engine::Animator> a;
  bool usesGenericAnimation = false;

  using fw::DamageHandler::Damage;

  void Fields(engine::FieldVisitor& v) override;
  void TakeStorageOf(engine::Component& old) override;
  void Prepare() override;
  void Start() override;
  void Damage(const fw::DamageInfo& hit) override;
  void Die() override;
  void SpawnGore();
  engine::Routine DestroyCorpse();

private:
  void SpawnPickup();
};

}  // namespace game
