/*
 * Pins down what a hit does to an enemy: an ordinary death with a corpse, a burst into gore, added
 * damage and the choice of sound. Each test builds a Fight, a small room with one enemy, and
 * strikes through Damage. Delayed effects are caught by stepping time to just before and just
 * after they are due. Drops, deaths and the room's counters are tallied separately, so a death
 * handled twice shows up in whichever was told twice.
 */
#include <gtest/gtest.h>

#include "framework/object_pool.h"
#include "game/encounters/area.h"
#include "game/room_fixture.h"

namespace {

using namespace roomtest;
using game::EnemyDamageHandler;

// Stands in for the enemy's pickup dropper: counts the drops asked of it by name.
class DropCounter : public Behaviour {
  UC_COMPONENT(DropCounter, Behaviour)

public:
  int drops = 0;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.State("drops", drops);
    // Offers the method under the name by which the drop is asked for; without this entry the call
    // would not reach the counter.
    v.Op<&DropCounter::SpawnPickup>("SpawnPickup");
  }
  void SpawnPickup() { ++drops; }
};

// An enemy of one wave of a room, with its gore and sounds, as the enemy templates make one.
struct Fight {
  // The template is completed before it is cloned, while the room and wave are set on the clone
  // itself. With inWave false the enemy keeps its default group, and the room's counters should
  // stay at 2.
  explicit Fight(float maxHealth, bool inWave = true) {
    GameObject* decal = templates.Make("BloodDecal");
    w.manager->bloodDecal = decal;
    GameObject* enemyTemplate = templates.Enemy("Imp", maxHealth);
    enemyTemplate->AddComponent<DropCounter>();
    auto* t = enemyTemplate->GetComponent<EnemyDamageHandler>();
    t->canSpawnPickups = true;
    t->hitSound = Tone("hit", 0.2f);
    t->deathSound = Tone("death", 1.0f);
    t->bloosSplash = {templates.Make("Splash")};
    GameObject* bit = templates.Make("GoreBit");
    bit->AddComponent<SphereCollider>()->radius = 0.1f;
    bit->AddComponent<Rigidbody>()->mass = 0.2f;
    t->goreBit = bit;

    GameObject* roomObject = w.world.CreateObject("Encounter");
    area = roomObject->AddComponent<game::Area>();
    area->enemyWaves.resize(1);
    area->enemyWaves[0].area = area;
    // Two are counted though one enemy exists: a single report leaves 1, a repeated one would
    // leave 0, and one death does not empty the wave.
    area->enemyWaves[0].enemyLeftInWave = 2;
    area->enemiesLeftInRoom = 2;
    enemy = w.world.Instantiate(*enemyTemplate, {0, 1, 5}, Quaternion(1, 0, 0, 0));
    health = enemy->GetComponent<EnemyDamageHandler>();
    if (inWave) health->enemyGroup = {area, 0};
    // The callback holds this, so a Fight has to stay where it was built while its enemy can still
    // die.
    health->OnDeath.Add([this] { ++deaths; });
    w.Frames(1);
  }
  int Drops() const { return enemy ? enemy->GetComponent<DropCounter>()->drops : -1; }

  RoomWorld w;
  Templates templates;
  game::Area* area;
  GameObject* enemy;
  EnemyDamageHandler* health;
  int deaths = 0;
};

TEST(EnemyDamageHandler, AHitOfExactlyTheRemainingHealthIsAnOrdinaryDeath) {
  Fight f(10);
  // The test runs on past the enemy's removal, and this reference is what tells whether it still
  // exists.
  Ref<GameObject> enemy(f.enemy);
  f.health->Damage(10);
  EXPECT_TRUE(f.health->isDead);
  EXPECT_FALSE(f.health->goreSpawned) << "health 0 is above the gore threshold";
  EXPECT_EQ(f.deaths, 1);
  EXPECT_EQ(f.health->voiceAudio->clip(), f.health->deathSound);
  EXPECT_EQ(f.w.Named("BloodDecal").size(), 1u);
  // The enemy stands at height 1, so a decal at world height 4 to 6 gives 3 to 5 here.
  const float decalHeight = f.w.Named("BloodDecal")[0]->transform().position().y - 1;
  EXPECT_GE(decalHeight, 3);
  EXPECT_LE(decalHeight, 5) << "the decal starts 3 to 5 m above the enemy";
  EXPECT_EQ(f.area->enemiesLeftInRoom, 1);
  EXPECT_EQ(f.area->enemyWaves[0].enemyLeftInWave, 1) << "the wave is told once";

  // The steps add up to 0.9, 1.1, 2.8 and 3.1 s, on either side of the drop at one second and the
  // removal at three.
  f.w.Seconds(0.9f);
  EXPECT_EQ(f.Drops(), 0);
  f.w.Seconds(0.2f);
  EXPECT_EQ(f.Drops(), 1) << "the pickup comes a second after death";
  f.w.Seconds(1.7f);
  EXPECT_TRUE(enemy) << "the corpse lies three seconds";
  f.w.Seconds(0.3f);
  EXPECT_FALSE(enemy);
  EXPECT_EQ(f.deaths, 1);
}

TEST(EnemyDamageHandler, AHitFarBelowTheThresholdBurstsAtOnce) {
  Fight f(5);
  Ref<GameObject> enemy(f.enemy);
  f.health->Damage(25);  // 5 to -20
  EXPECT_TRUE(f.health->goreSpawned);
  EXPECT_TRUE(f.health->isDead);
  // Read before another frame runs, since the burst enemy is removed at the end of the frame.
  EXPECT_EQ(f.Drops(), 1) << "the burst drops the pickup";
  EXPECT_EQ(f.deaths, 1);
  EXPECT_EQ(f.area->enemyWaves[0].enemyLeftInWave, 1);
  EXPECT_EQ(f.w.Named("Splash").size(), 1u);
  const size_t bits = f.w.Named("GoreBit").size();
  EXPECT_GE(bits, 3u);
  EXPECT_LE(bits, 5u);
  EXPECT_NE(f.health->voiceAudio->clip(), f.health->deathSound) << "no death sound";
  EXPECT_TRUE(f.w.Named("BloodDecal").empty()) << "no decal";
  f.w.Frames(1);
  EXPECT_FALSE(enemy) << "gone at the end of the frame";
  f.w.Frames(2);
  for (GameObject* bit : f.w.Named("GoreBit")) {
    const Vector3 v = bit->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.z, 0) << "every bit flies toward positive x and z";
  }
}

TEST(EnemyDamageHandler, TheRuneAndThePowerUpAddToEveryHit) {
  {
    Fight f(100);
    // The rune adds 1 to the hit: 100 - 11 = 89.
    f.w.manager->hasPlusDamageRune = true;
    f.health->Damage(10);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 89) << "a hit of 10 removes 11";
  }
  {
    Fight f(100);
    f.w.manager->SetCurrentPowerup(game::PowerUpTypes::Damage);
    // A hit of 1 would otherwise leave about 99 health, far from the gore threshold, so the burst
    // can come only from the power-up.
    f.health->Damage(1);
    EXPECT_TRUE(f.health->goreSpawned) << "with the damage power-up every hit bursts";
  }
}

TEST(EnemyDamageHandler, TheHitSoundWaitsForTheVoiceToFallSilent) {
  Fight f(100);
  AudioSource& voice = *f.health->voiceAudio;
  // Five seconds long, and no frame runs before the hit, so the voice is still busy when Damage
  // asks for the hit sound.
  AssetRef<AudioClip> shout = Tone("shout", 5);
  voice.SetClip(shout);
  voice.Play();
  f.health->Damage(1);
  EXPECT_EQ(voice.clip(), shout) << "not restarted over a playing voice";
  voice.Stop();
  f.health->Damage(1);
  EXPECT_EQ(voice.clip(), f.health->hitSound);
  EXPECT_TRUE(voice.isPlaying());
}

TEST(EnemyDamageHandler, ACorpseShotToPiecesInItsFirstSecondDropsOnePickupAndTellsTheWaveOnce) {
  Fight f(10);
  f.health->Damage(10);
  // Half a second is before the corpse's own drop is due, so the one counted below comes from the
  // burst.
  f.w.Seconds(0.5f);
  f.health->Damage(50);  // 0 to -50: the corpse bursts
  EXPECT_TRUE(f.health->goreSpawned);
  const int drops = f.Drops();
  EXPECT_EQ(drops, 1) << "the burst drops it";
  EXPECT_EQ(f.deaths, 1) << "OnDeath is raised once";
  EXPECT_EQ(f.area->enemyWaves[0].enemyLeftInWave, 1) << "its wave is not told twice";
  EXPECT_EQ(f.area->enemiesLeftInRoom, 1);
}

TEST(EnemyDamageHandler, ACorpseShotToPiecesAfterItDroppedItsPickupDropsNoSecond) {
  Fight f(10);
  f.health->Damage(10);
  // Falls between the drop at one second and the corpse's removal at three, so there is still a
  // body to hit.
  f.w.Seconds(1.5f);
  ASSERT_EQ(f.Drops(), 1) << "the corpse drops its pickup a second after the death";
  f.health->Damage(50);
  EXPECT_TRUE(f.health->goreSpawned);
  EXPECT_EQ(f.Drops(), 1) << "one death, one drop";
}

TEST(EnemyDamageHandler, AnEnemyOfNoWaveThatBurstsAlsoDies) {
  // The same 5 to -20 hit as in the burst test above, but without a wave. There the death sound
  // and decal are left out; here the hit carries on into the ordinary death and brings both.
  Fight f(5, false);
  f.health->Damage(25);
  EXPECT_TRUE(f.health->goreSpawned);
  EXPECT_TRUE(f.health->isDead) << "the same hit goes on to the death";
  EXPECT_EQ(f.deaths, 1);
  EXPECT_EQ(f.health->voiceAudio->clip(), f.health->deathSound);
  EXPECT_EQ(f.w.Named("BloodDecal").size(), 1u);
  EXPECT_EQ(f.area->enemyWaves[0].enemyLeftInWave, 2) << "no wave bookkeeping";
}

}  // namespace
