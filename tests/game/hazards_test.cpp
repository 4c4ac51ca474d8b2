/*
 * Checks three parts of a room's fight in a small arena: a trap that releases enemies, the display
 * of enemies killed, and lava that hurts on a clock. Each test builds its objects by hand, moves
 * the player or changes the room's numbers, and runs frames before looking, because triggers,
 * texts and damage are worked out in the frame loop. Where frames and physics steps differ,
 * StepCounter tells how many steps a frame really held.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/ui/text.h"
#include "game/encounters/area.h"
#include "game/encounters/enemy_counter.h"
#include "game/encounters/enemy_spawner.h"
#include "game/encounters/lava_damage.h"

namespace {

using namespace enemytest;

// Counts the physics steps it lives through, as one frame may run none, one or several.
struct StepCounter : Behaviour {
  UC_COMPONENT(StepCounter, Behaviour)
public:
  int count = 0;
  void FixedUpdate() override { ++count; }
};

int Count(World& world, const std::string& name) {
  int count = 0;
  world.VisitObjects([&](GameObject& o) {
    // Templates are left out because the library's original carries the same name as its clones;
    // without that test the count would be one too high whenever the original is active.
    count += o.name() == name && !o.isTemplate() && o.activeInHierarchy();
    return true;
  });
  return count;
}

TEST(EnemySpawner, LetsItsEnemiesLooseOnceForThePlayerAlone) {
  Arena arena;
  // Ten units from the trap, so the crate is the first thing to touch it.
  arena.AddPlayer({0, 1, -10});
  GameObject* ghoul = arena.AddLibraryTemplate("Ghoul");
  // Added to the template, so that each clone brings its own handler.
  ghoul->AddComponent<game::EnemyDamageHandler>();
  GameObject* trap = arena.world.CreateObject("Trap");
  trap->transform().SetPosition({0, 1, 0});
  trap->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* left = arena.world.CreateObject("Left");
  left->transform().SetPosition({-3, 0, 3});
  GameObject* right = arena.world.CreateObject("Right");
  right->transform().SetPosition({3, 0, 3});
  // Both entries use the same template at different places, hence two ghouls from one firing.
  trap->AddComponent<game::EnemySpawner>()->enemiesToSpawn = {{&left->transform(), ghoul}, {&right->transform(), ghoul}};

  GameObject* crate = arena.world.CreateObject("Crate");
  crate->transform().SetPosition({0, 1, 0.2f});
  // Kinematic, so the crate stays inside the trigger while still being a body that can set it off.
  crate->AddComponent<Rigidbody>()->isKinematic = true;
  crate->AddComponent<SphereCollider>();
  arena.Frames(3);
  EXPECT_EQ(Count(arena.world, "Ghoul"), 0) << "something other than the player walked in";
  EXPECT_TRUE(trap->GetComponent<BoxCollider>()->enabled()) << "and it stays armed";

  arena.player().MoveTo({0, 1, 0});
  arena.Frames(3);
  EXPECT_EQ(Count(arena.world, "Ghoul"), 2);
  EXPECT_FALSE(trap->GetComponent<BoxCollider>()->enabled()) << "spent for good";
  arena.world.VisitObjects([&](GameObject& o) {
    if (o.name() == "Ghoul" && !o.isTemplate()) {
      EXPECT_FALSE(o.GetComponent<game::EnemyDamageHandler>()->enemyGroup.area) << "it belongs to no wave";
    }
    return true;
  });
  // Walks out and in again, since merely standing there would not test a second entry.
  arena.player().MoveTo({0, 1, -10});
  arena.Frames(3);
  arena.player().MoveTo({0, 1, 0});
  arena.Frames(3);
  EXPECT_EQ(Count(arena.world, "Ghoul"), 2);
}

TEST(EnemyCounter, ShowsKilledOutOfAllAndKeepsTheLastRoomsNumbers) {
  Arena arena;
  game::GameManager* manager = arena.AddGameManager(game::Difficulty::VeryEasy);
  GameObject* hud = arena.world.CreateObject("EnemiesLeft");
  auto* text = hud->AddComponent<Text>();
  hud->AddComponent<game::EnemyCounter>()->enemiesLeft = text;
  arena.Frames(1);
  EXPECT_EQ(text->text, "") << "no fight yet: nothing to show";

  auto* room = arena.world.CreateObject("Room")->AddComponent<game::Area>();
  room->totalEnemiesInRoom = 7;
  room->enemiesLeftInRoom = 7;
  manager->currentArea = room;
  arena.Frames(1);
  // The first number is the total minus those left: 7 - 7 gives 0 here, and 7 - 0 gives 7 once the
  // room is empty.
  EXPECT_EQ(text->text, "0/7");
  room->enemiesLeftInRoom = 0;
  arena.Frames(1);
  EXPECT_EQ(text->text, "7/7");
  // With the room gone there is nothing left to compute from, so the text must be kept as it was
  // and not cleared.
  arena.world.Destroy(room->gameObject());
  arena.Frames(2);
  EXPECT_EQ(text->text, "7/7") << "the last room's numbers stay until another fight";
}

TEST(LavaDamage, HurtsEveryBodyInItOnceATickWhateverItsColliders) {
  Arena arena;
  PlayerBody player = arena.AddPlayer({0, 1, 0});  // a capsule and its Trigger volume, both in the lava
  GameObject* imp = arena.world.CreateObject("Imp");
  imp->transform().SetPosition({2, 0.5f, 0});
  imp->AddComponent<Rigidbody>()->isKinematic = true;
  imp->AddComponent<SphereCollider>();
  auto* impHealth = imp->AddComponent<fw::DamageHandler>();
  // Both are set, so the imp starts at full health and one tick of 20 leaves 80.
  impHealth->maxHealth = impHealth->currentHealth = 100;
  GameObject* pool = arena.world.CreateObject("Lava");
  pool->transform().SetPosition({0, 0.5f, 0});
  pool->AddComponent<BoxCollider>()->isTrigger = true;
  // Centred on the origin in x and z, the pool reaches 4 units each way, so the imp at x 2 is well
  // inside.
  pool->GetComponent<BoxCollider>()->size = {8, 1, 8};
  auto* lava = pool->AddComponent<game::LavaDamage>();

  int frames = 0;
  // The limit of 300 frames ends the wait if no hit ever comes.
  while (player.hits->empty() && frames < 300) {
    arena.Frames(1);
    ++frames;
  }
  // Two seconds are 120 frames, and the tick falls in the one after; two frames of slack allow for
  // how steps fall into frames.
  EXPECT_NEAR(frames, 121, 2) << "the clock started with the lava: the first tick comes two seconds on";
  ASSERT_EQ(player.hits->size(), 1u) << "the player's two colliders make one body";
  EXPECT_FLOAT_EQ(player.hits->front(), 20);
  EXPECT_FLOAT_EQ(impHealth->currentHealth, 80) << "enemies burn too";
  EXPECT_LT(lava->timer, 1.0f) << "the tick restarts the clock";
  // Enough for one more period and too short for two, so exactly one hit is added.
  arena.Frames(125);
  EXPECT_EQ(player.hits->size(), 2u) << "every two seconds";

  // A frame of several physics steps at the tick: each step hurts.
  auto* steps = arena.world.CreateObject("Steps")->AddComponent<StepCounter>();
  while (lava->timer < game::LavaDamage::damageTime) arena.Frames(1);
  // The wait above has brought the clock to the tick, so the next frame is the one that hurts.
  const size_t before = player.hits->size();
  // Cleared after the wait, so that only the steps of the long frame are counted.
  steps->count = 0;
  // A frame of 50 ms, three times the usual length, to make several physics steps fall into it.
  arena.world.RunFrame(50'000'000);
  // With a single step, one hit per step and one per frame would look alike.
  ASSERT_GE(steps->count, 2);
  EXPECT_EQ(player.hits->size(), before + static_cast<size_t>(steps->count));
}

}  // namespace
