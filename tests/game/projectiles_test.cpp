/*
 * Follows enemy and player projectiles from the throw to the hit, for bolts, falling stones,
 * lobbed rocks, volleys, fans and laser shots. Most tests make an inactive template, let the
 * object pool or an attack component make live copies of it, then run frames and look at what was
 * hit and whether the copy went back to the pool. Because the pool hands the same object out
 * again, damage raised on a first flight and references kept by an attack outlive a single shot,
 * and several tests are about exactly that. Speed 0 is used where only placement, aim or ownership
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "framework/object_pool.h"
#include "game/ai/ai_states.h"
#include "game/ai/strafe_shoot_ai.h"
#include "game/attacks/balistic_projectile.h"
#include "game/attacks/balistic_throw.h"
#include "game/attacks/fireball.h"
#include "game/attacks/laser_shot.h"
#include "game/attacks/pooled_projectile.h"
#include "game/attacks/projectile_attack.h"
#include "game/attacks/shuriken_throw.h"
#include "game/attacks/spread_shot_projectile_attack.h"

namespace {

using namespace enemytest;

// The result is a template to be spawned from, not a shot in flight; changes to it have to be made
// before a copy is spawned.
GameObject* FireballTemplate(Arena& arena, float speed = 10, float damage = 10) {
  GameObject* bolt = arena.AddTemplate("Bolt");
  auto* fireball = bolt->AddComponent<game::Fireball>();
  fireball->speed = speed;
  fireball->damage = damage;
  return bolt;
}

// The box has 100 health and returns its handler, so a test can read the damage directly. The
// layer is the one thing that tells an enemy from an ordinary object here.
fw::DamageHandler* AddDummy(Arena& arena, const char* name, Vector3 at, int layer = 0) {
  GameObject* dummy = arena.AddBox(name, at, {1, 2, 1});
  dummy->SetLayer(layer);
  auto* health = dummy->AddComponent<fw::DamageHandler>();
  health->maxHealth = health->currentHealth = 100;
  return health;
}

TEST(Projectiles, AFireballIsUsedUpByTheFirstThingItTouches) {
  Arena arena;
  arena.AddGameManager(game::Difficulty::Hard, {4, 0, 0});
  PlayerBody player = arena.AddPlayer({0, 1, 10});
  GameObject* bolt = FireballTemplate(arena, 20, 10);
  fw::ObjectPool& pool = fw::ObjectPool::Of(arena.world);
  GameObject* thrower = arena.world.CreateObject("Thrower");

  GameObject* shot = pool.Spawn(*bolt, {0, 1, 0}, math::kIdentity);
  // The source is set on the copy after spawning and before the first frame, so the hit can name
  // the thrower.
  shot->GetComponent<game::Fireball>()->source = &thrower->transform();
  arena.Frames(1);
  EXPECT_NEAR(shot->transform().position().z, 20.0f / 60, 1e-3f) << "along its forward axis at its speed";
  arena.Seconds(1);
  EXPECT_FALSE(shot->activeSelf()) << "consumed by the hit";
  ASSERT_EQ(player.hits->size(), 1u);
  // The base 10 plus the floor's 4 makes 14. This list holds the hit as it was dealt; Hard would
  // have multiplied it if the projectile applied the difficulty.
  EXPECT_FLOAT_EQ(player.hits->front(), 14) << "raised by the floor, not by the difficulty";
  EXPECT_EQ(player.health->source.get(), &thrower->transform());

  // Reused from the pool it keeps the damage of its first flight, and a wall stops it unhurt.
  GameObject* again = pool.Spawn(*bolt, {0, 1, 0}, math::kIdentity);
  EXPECT_EQ(again, shot);
  // The wall stands between the spawn point and the player at z 10, so a shot that went through it
  // would add a second entry to the hits.
  arena.AddBox("Wall", {0, 1, 5}, {4, 4, 0.5f});
  arena.Seconds(1);
  EXPECT_FALSE(again->activeSelf());
  EXPECT_EQ(player.hits->size(), 1u);
  EXPECT_FLOAT_EQ(again->GetComponent<game::Fireball>()->damage, 14) << "raised once, not again on reuse";
}

TEST(Projectiles, AFireballNeverHurtsWhatHasItsHealthOnTheEnemyLayer) {
  Arena arena;
  arena.AddPlayer({0, 1, -10});
  GameObject* bolt = FireballTemplate(arena);
  // The imp and the crate are alike in size, health and distance and differ in layer, so the layer
  // alone explains why one keeps 100 health and the other drops to 90.
  fw::DamageHandler* imp = AddDummy(arena, "Imp", {0, 1, 4}, kEnemyLayer);
  fw::DamageHandler* crate = AddDummy(arena, "Crate", {3, 1, 4});
  GameObject* shot = fw::ObjectPool::Of(arena.world).Spawn(*bolt, {0, 1, 0}, math::kIdentity);
  GameObject* other = fw::ObjectPool::Of(arena.world).Spawn(*bolt, {3, 1, 0}, math::kIdentity);
  arena.Seconds(1);
  EXPECT_FALSE(shot->activeSelf()) << "the imp used it up";
  EXPECT_FLOAT_EQ(imp->currentHealth, 100) << "unhurt";
  EXPECT_FALSE(other->activeSelf());
  EXPECT_FLOAT_EQ(crate->currentHealth, 90);
}

TEST(Projectiles, FallingStonesAndStrayShotsEndInThePool) {
  Arena arena;
  arena.AddPlayer({0, 1, -10});
  GameObject* stone = FireballTemplate(arena, 5);
  stone->GetComponent<game::Fireball>()->goDown = true;
  GameObject* falling = fw::ObjectPool::Of(arena.world).Spawn(*stone, {4, 3, 0}, math::kIdentity);
  // Six frames are 0.1 s, and at speed 5 the stone falls 0.5, from 3 to 2.5.
  arena.Frames(6);
  EXPECT_NEAR(falling->transform().position().y, 2.5f, 1e-3f) << "down its own up axis";
  arena.Seconds(1);
  EXPECT_FALSE(falling->activeSelf()) << "it hit the floor";

  // A pitch of -30 degrees points the shot upwards, so it meets neither the floor nor the player
  // and only the flight time can end it.
  GameObject* stray = fw::ObjectPool::Of(arena.world).Spawn(*FireballTemplate(arena), {0, 3, 0}, math::Euler(-30, 0, 0));
  // The check one second short of the maximum shows the shot isn't taken early; the two seconds
  // after it go past the limit.
  arena.Seconds(game::PooledProjectile::kMaximumFlightTime - 1);
  EXPECT_TRUE(stray->activeSelf()) << "still flying into the open sky";
  arena.Seconds(2);
  EXPECT_FALSE(stray->activeSelf()) << "a shot that left the room goes back to the pool";
  EXPECT_TRUE(fw::ObjectPool::Of(arena.world).freeCount(*stone) == 1);
}

TEST(Projectiles, TheLaunchSpeedCarriesALobTheDistanceToItsTarget) {
  struct Case {
    float angle, gravity, distance, speed, forward, upward;
  };
  // The speed is the square root of distance x gravity / sin(2 x angle), for a target at launch
  // height. At 45 degrees that is the root of 20 x 9.81 / 1, about 14.007, and each component is
  // that speed times the cosine or sine, 9.9045. At 60 degrees the same split gives more upward
  // than forward.
  const Case cases[] = {
      {45, 9.81f, 20, 14.0071f, 9.9045f, 9.9045f},
      {30, 9.81f, 10, 10.6433f, 9.2174f, 5.3216f},
      {60, 20, 5, 10.7457f, 5.3728f, 9.3060f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Arena arena;
    GameObject* rock = arena.world.CreateObject("Rock");
    auto* lob = rock->AddComponent<game::BalisticProjectile>();
    lob->firingAngle = c.angle;
    lob->gravity = c.gravity;
    // SetTarget works out both speeds and marks the lob as launched at once, so no frame has to
    // run before the checks.
    lob->SetTarget({0, 0, c.distance});
    EXPECT_NEAR(std::hypot(lob->forwardSpeed(), lob->upwardSpeed()), c.speed, 1e-3f);
    EXPECT_NEAR(lob->forwardSpeed(), c.forward, 1e-3f);
    EXPECT_NEAR(lob->upwardSpeed(), c.upward, 1e-3f);
    EXPECT_TRUE(lob->launched());
  }
}

TEST(Projectiles, AThrowLeavesTheHandOnAnArcThatLandsAtThePlayerEvenUpHigh) {
  Arena arena;
  arena.AddGameManager(game::Difficulty::VeryEasy, {3, 0, 0});
  // The ledge is 5 high and centred at y 2.5, so its top is at y 5 and holds the player well above
  // the throw.
  arena.AddBox("Ledge", {0, 2.5f, 12}, {4, 5, 4});
  PlayerBody player = arena.AddPlayer({0, 6, 12});  // on the ledge, 5 above the thrower's hand
  GameObject* rock = arena.AddTemplate("Rock");
  auto* lob = rock->AddComponent<game::BalisticProjectile>();
  lob->Damage = 12;
  lob->timeToEnableColider = 0.3f;

  GameObject* ogre = arena.world.CreateObject("Ogre");
  ogre->SetLayer(kEnemyLayer);
  ogre->transform().SetPosition({0, 0, 0});
  GameObject* hand = arena.world.CreateObject("Hand", &ogre->transform());
  hand->transform().SetLocalPosition({0, 1.5f, 0.5f});
  ogre->AddComponent<BoxCollider>()->size = {2, 3, 3};  // the hand is inside the thrower's own body
  auto* thrower = ogre->AddComponent<game::BalisticThrow>();
  thrower->projectile = rock;
  thrower->projectileSpawnPoint = &hand->transform();

  thrower->SpawnProjectile();
  arena.Frames(10);
  ASSERT_EQ(hand->transform().childCount(), 1u) << "held in the hand";
  // The pointer is taken while the rock is still a child of the hand, because releasing it removes
  // it from there.
  GameObject* thrown = &hand->transform().GetChild(0)->gameObject();
  EXPECT_EQ(thrown->transform().position(), hand->transform().position()) << "a held projectile waits";

  thrower->ReleaseProjectile();
  EXPECT_EQ(thrown->transform().parent(), nullptr);
  // The loop ends as soon as the rock is used up, and 300 frames bound it so that a throw that
  // never lands fails the test instead of hanging it.
  for (int i = 0; i < 300 && thrown->activeSelf(); ++i) arena.Frames(1);
  ASSERT_EQ(player.hits->size(), 1u) << "it landed on the player, above the level-ground reach";
  // The authored 12 plus the floor's 3.
  EXPECT_FLOAT_EQ(player.hits->front(), 15) << "raised by the floor on its first frame";
  EXPECT_EQ(player.health->source.get(), &ogre->transform());
}

TEST(Projectiles, AHeldShotFollowsTheHandAndOnlyTheLastIsReleasedOrRecalledOnDeath) {
  Arena arena;
  PlayerBody player = arena.AddPlayer({0, 1, 10});
  GameObject* bolt = FireballTemplate(arena, 0);  // at speed 0 it stays where it is put
  auto* enemy = arena.AddEnemy<game::StrafeShootAI>({0, 0, 0}, [&](auto& ai) {
    GameObject* hand = arena.world.CreateObject("Hand", &ai.transform());
    hand->transform().SetLocalPosition({0.5f, 1.5f, 0.5f});
    // The lambda takes its argument as auto, so the type of ai depends on a template parameter and
    // the word template is needed before AddComponent to parse the call.
    auto* attack = ai.gameObject().template AddComponent<game::ProjectileAttack>();
    attack->projectile = bolt;
    attack->spawnPoint = &hand->transform();
    attack->heightTargetOffset = 0.5f;
  });
  auto* attack = enemy->GetComponent<game::ProjectileAttack>();
  Transform& hand = *attack->spawnPoint;

  attack->SpawnProjectile();
  GameObject* first = attack->spawned();
  // A second spawn before any release replaces the shot the attack keeps track of, while the first
  // remains a child of the hand.
  attack->SpawnProjectile();
  GameObject* second = attack->spawned();
  ASSERT_NE(first, second);
  // Moving the enemy after the spawn separates a shot parented to the hand from one merely placed
  // at it.
  enemy->transform().SetPosition({2, 0, 0});
  EXPECT_EQ(second->transform().position(), hand.position()) << "it follows the hand";
  attack->ReleaseProjectile();
  EXPECT_EQ(second->transform().parent(), nullptr);
  EXPECT_EQ(first->transform().parent(), &hand) << "the first stays in the hand, no longer tracked";
  EXPECT_EQ(second->GetComponent<game::Fireball>()->source.get(), &enemy->transform());
  // The aim is measured from the shot's own position to the player raised by 0.5, the same offset
  // the attack was given.
  const Vector3 aim = player.position() + Vector3(0, 0.5f, 0) - second->transform().position();
  EXPECT_LT(math::Angle(second->transform().forward(), aim), 0.01f) << "aimed at the player, raised by the offset";

  // A hit of 50 is enough to kill this enemy, and the recall happens inside the call, with no
  // frame in between.
  enemy->GetComponent<game::EnemyDamageHandler>()->Damage(fw::DamageInfo(50, nullptr));
  EXPECT_FALSE(second->activeSelf()) << "death recalls the last shot while it is still out";
  EXPECT_TRUE(first->activeSelf());
}

TEST(Projectiles, DeathNeverRecallsAShotThePoolHasGivenToAnotherEnemy) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  GameObject* bolt = FireballTemplate(arena, 0);
  auto withAttack = [&](auto& ai) {
    auto* attack = ai.gameObject().template AddComponent<game::ProjectileAttack>();
    attack->projectile = bolt;
  };
  auto* dying = arena.AddEnemy<game::StrafeShootAI>({-3, 0, 0}, withAttack);
  auto* other = arena.AddEnemy<game::StrafeShootAI>({3, 0, 0}, withAttack);
  dying->GetComponent<game::ProjectileAttack>()->SpawnAndRelease();
  GameObject* shot = dying->GetComponent<game::ProjectileAttack>()->spawned();
  // Returning the shot by hand stands for a hit. The dying enemy fired it and could still hold a
  // reference to it, and the same object now becomes free for the other one.
  fw::ObjectPool::Of(arena.world).Despawn(*shot);  // it hit something
  other->GetComponent<game::ProjectileAttack>()->SpawnAndRelease();
  ASSERT_EQ(other->GetComponent<game::ProjectileAttack>()->spawned(), shot) << "the pool reused it";
  dying->GetComponent<game::EnemyDamageHandler>()->Damage(fw::DamageInfo(50, nullptr));
  // The shot is active again by now, so testing only whether it is active would not be enough: the
  // attack has to know that the shot has passed to another owner.
  EXPECT_TRUE(shot->activeSelf()) << "the other enemy's shot flies on";
}

TEST(Projectiles, AVolleyFillsItsConeAndAZeroSpreadFliesStraight) {
  for (const int spread : {0, 10}) {
    SCOPED_TRACE(spread);
    Arena arena;
    PlayerBody player = arena.AddPlayer({0, 1, 12});
    GameObject* bolt = FireballTemplate(arena, 0);
    GameObject* caster = arena.world.CreateObject("Caster");
    caster->transform().SetPosition({0, 1.5f, 0});
    auto* volley = caster->AddComponent<game::SpreadShotProjectileAttack>();
    volley->projectile = bolt;
    volley->spread = spread;
    volley->targetHeightOffset = 0.25f;
    arena.Frames(1);
    volley->SpawnAndRelease();
    std::vector<GameObject*> shots;
    // Returning true keeps the visit going through all objects. The template has a Fireball too,
    // and the test for being active keeps it out of the count.
    arena.world.VisitObjects([&](GameObject& o) {
      if (o.activeInHierarchy() && o.GetComponent<game::Fireball>()) shots.push_back(&o);
      return true;
    });
    ASSERT_EQ(shots.size(), 5u) << "the default volley is five";
    const Vector3 aimLine = player.position() + Vector3(0, 0.25f, 0) - caster->transform().position();
    // The widest angle of the five is kept, so one comparison bounds the whole volley.
    float widest = 0;
    for (GameObject* shot : shots) {
      widest = std::max(widest, math::Angle(shot->transform().forward(), aimLine));
      EXPECT_EQ(shot->GetComponent<game::Fireball>()->source.get(), &caster->transform());
    }
    if (spread == 0) {
      EXPECT_LT(widest, 0.01f) << "the roll alone never moves the flight off the aim line";
    } else {
      EXPECT_LE(widest, spread + 0.01f);
      // The lower bound catches a volley that ignores its spread: five straight shots would pass
      // the upper limit as well.
      EXPECT_GT(widest, 0.5f);
    }
  }
}

TEST(Projectiles, StarsFanOutFromWhereThePlayerStoodWhenTheThrowBegan) {
  Arena arena;
  PlayerBody player = arena.AddPlayer({0, 1, 10});
  GameObject* star = FireballTemplate(arena, 0);
  auto* ninja = arena.AddEnemy<game::StrafeShootAI>({0, 0, 0}, [&](auto& ai) {
    auto* fan = ai.gameObject().template AddComponent<game::ShurikenThrow>();
    fan->Shuriken = star;
    fan->anglesBetweenShuriken = 15;
    fan->heightOffset = 0.5f;
  });
  arena.Frames(1);
  ninja->rangedAttackTime = 10;
  ninja->ChangeState(game::AIStates::rangedAttack);  // notes where the player stands
  // The position is noted before the player steps 4 to the side, so a fan aimed at the present
  // position would miss the expected line by far more than 0.01 degrees.
  const Vector3 sighted = player.position();
  player.MoveTo({4, 1, 10});
  ninja->GetComponent<game::ShurikenThrow>()->SpawnAndRelease();
  std::vector<GameObject*> stars;
  arena.world.VisitObjects([&](GameObject& o) {
    if (o.activeInHierarchy() && o.GetComponent<game::Fireball>()) stars.push_back(&o);
    return true;
  });
  ASSERT_EQ(stars.size(), 3u);
  // The checks rely on the middle star being visited first and the two outer ones after it.
  const Vector3 from = stars[0]->transform().position();
  const Vector3 aim = sighted + Vector3(0, 0.5f, 0) - from;
  EXPECT_LT(math::Angle(stars[0]->transform().forward(), aim), 0.01f) << "the middle star at the old position";
  EXPECT_NEAR(math::Angle(stars[1]->transform().forward(), aim), 15, 0.01f);
  EXPECT_NEAR(math::Angle(stars[2]->transform().forward(), aim), 15, 0.01f);
  // Each outer star is 15 degrees off the aim, which would also hold if both lay on the same side.
  // The angle between them, close to 30, rules that out.
  EXPECT_GT(math::Angle(stars[1]->transform().forward(), stars[2]->transform().forward()), 29.9f) << "one to each side";
}

TEST(Projectiles, ALaserShotTravelsPastItsShooterAndTakesTheDamageSkill) {
  Arena arena;
  game::GameManager* manager = arena.AddGameManager(game::Difficulty::VeryEasy);
  manager->skills[game::Skills::Damage] = 5;
  PlayerBody player = arena.AddPlayer({0, 1, 0});
  // The target is on the enemy layer, where a fireball does no harm, so its loss of health shows
  // that a laser shot follows a different rule.
  fw::DamageHandler* target = AddDummy(arena, "Target", {0, 1, 8}, kEnemyLayer);
  GameObject* bolt = arena.AddTemplate("LaserBolt");
  auto* laser = bolt->AddComponent<game::LaserShot>();
  laser->damage = 10;
  laser->speed = 30;
  GameObject* shot = fw::ObjectPool::Of(arena.world).Spawn(*bolt, {0, 1.5f, 0}, math::kIdentity);  // inside the player
  shot->GetComponent<game::LaserShot>()->source = &player.root->transform();
  arena.Frames(1);
  EXPECT_TRUE(shot->activeSelf()) << "it flies out of the player's own body";
  // At speed 30 one frame covers 30 / 60 = 0.5, which is how far the shot has moved although it
  // began inside its shooter.
  EXPECT_NEAR(shot->transform().position().z, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(player.health->currentHealth, player.health->maxHealth);
  // Half a second carries the shot up to 15 further, well past the target's near face at z 7.5.
  arena.Seconds(0.5f);
  EXPECT_FALSE(shot->activeSelf());
  // Damage level 5 adds 5 x 0.2 = 1 to the base 10, so the target loses 11.
  EXPECT_FLOAT_EQ(target->currentHealth, 100 - 11) << "its base damage + 0.2 per Damage level";
}

}  // namespace
