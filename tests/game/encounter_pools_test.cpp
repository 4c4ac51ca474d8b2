/*
 * Checks that a loaded floor has enemy clones and their drops ready in pools before they are
 * needed, and that an enemy taken back from its pool cannot be told from a new one. The fixture
 * gathers the floor's rooms, one enemy kind and a place to spawn. One test holds the ready counts
 * against what the rooms' waves ask for; the other kills an enemy, takes it out again and compares
 * it with a clone made once the pool is empty. Both measure the pool through the world's ready
 * count, so clones taken out or given back shift what later lines expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/encounters/area.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/loot/random_spawn.h"
#include "game_fixture.h"
#include "support/hierarchy_fields.h"

namespace {

using namespace gametest;

class EncounterPools : public ::testing::Test {
protected:
  void SetUp() override {
    game.Load("Floor");
    game.Frames(2);
    world.VisitObjects([&](GameObject& o) {
      if (const auto* area = o.GetComponent<game::Area>()) areas.push_back(area);
      return true;
    });
    // The first enemy set in a wave entry becomes the kind; the null test on kind leaves later
    // ones out.
    for (const game::Area* area : areas) {
      for (const game::EnemyWave& wave : area->enemyWaves) {
        for (const game::SpawnedEnemy& entry : wave.enemiesToSpawn) {
          if (!kind && entry.enemy) kind = entry.enemy.get();
        }
      }
    }
    ASSERT_NE(kind, nullptr) << "the floor's rooms bring enemies in";
    // Without a break, the last placed room that is not the starting room gives the position.
    for (auto* area : areas) {
      if (!area->isStartingRoom && area->roomPlacement) room = area->transform().position();
    }
  }

  GameWorld game;
  // Bound to a member of game, so game must stay declared above it: members are initialised in
  // declaration order.
  World& world = game.world;
  std::vector<const game::Area*> areas;
  const GameObject* kind = nullptr;
  Vector3 room;
};

TEST_F(EncounterPools, AFloorReadiesAsManyOfEachEnemyAsItsBusiestRoomBringsIn) {
  for (const game::Area* area : areas) {
    size_t ofKind = 0;
    for (const game::EnemyWave& wave : area->enemyWaves) {
      // Adds 0 or 1 per entry across all waves of the room, so waves with 2 and 3 of the kind ask
      // for 5 ready clones.
      for (const game::SpawnedEnemy& entry : wave.enemiesToSpawn) ofKind += entry.enemy.get() == kind;
    }
    EXPECT_GE(world.readyClones(*kind), ofKind) << "a room's enemies of one kind are all ready";
  }
  EXPECT_GT(world.readyClones(*kind), 0u);
  std::vector<game::RandomSpawn*> droppers;
  kind->GetComponentsInChildren(droppers, true);
  for (const game::RandomSpawn* dropper : droppers) {
    if (dropper->spawnablePickups && dropper->orbSpawnChance > 0 && dropper->spawnablePickups->orbPickup) {
      EXPECT_GT(world.readyClones(*dropper->spawnablePickups->orbPickup), 0u) << "the drops are ready too";
    }
  }
}

// Every kind as it ships: one dies (its corpse removed as the game removes it), comes back from
// its pool, and reads field by field as a clone made from nothing, before and after waking.
TEST_F(EncounterPools, AnEnemyThatDiedComesBackAsANewCloneWouldBe) {
  for (const char* name : {"enemies/ghoul", "enemies/cultist", "enemies/skeleton_archer", "enemies/brute",
                           "enemies/hound", "enemies/husk", "enemies/imp", "enemies/eye", "enemies/totem"}) {
    SCOPED_TRACE(name);
    std::vector<ContentError> errors;
    const GameObject* original = Content().GetTemplate(name, errors);
    ASSERT_NE(original, nullptr);
    // Makes sure at least one clone is ready, so that the unsigned ready - 1 below cannot wrap.
    world.WarmClones(*original, 1);
    const size_t ready = world.readyClones(*original);
    GameObject* first = world.Instantiate(*original, room, math::kIdentity);
    EXPECT_EQ(world.readyClones(*original), ready - 1);
    game.Seconds(1);
    auto* health = first->GetComponent<game::EnemyDamageHandler>();
    ASSERT_NE(health, nullptr);
    health->Die();
    game.Seconds(4);  // the corpse lies three seconds
    ASSERT_EQ(world.readyClones(*original), ready) << "the dead enemy went back to its pool";

    // Both copies made without waking, then woken from the same draws: a fresh clone needs an
    // empty pool, so the rest of the ready ones are taken out first.
    world.BeginBuild();
    // Must be taken before the pool is drained, or the clone that died would end up among the
    // others. With 3 ready, this takes one, the loop takes two, and the next has to be made from
    // nothing.
    GameObject* reused = world.Instantiate(*original, room, math::kIdentity);
    std::vector<GameObject*> others;
    while (world.readyClones(*original) > 0) others.push_back(world.Instantiate(*original, room, math::kIdentity));
    GameObject* fresh = world.Instantiate(*original, room, math::kIdentity);
    world.EndBuild();
    EXPECT_EQ(reused, first) << "the next enemy of the kind is the one that died";
    // The sizes are compared first because the loop indexes both lists by the length of a.
    const auto compare = [&](const char* when) {
      const std::vector<std::string> a = testing_support::HierarchyFields::Of(*reused);
      const std::vector<std::string> b = testing_support::HierarchyFields::Of(*fresh);
      ASSERT_EQ(a.size(), b.size()) << when;
      for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << when;
    };
    compare("copied");
    // Seeded again before the second wake too; otherwise that wake would go on along the random
    // sequence and draw other values.
    world.random().Seed(11);
    world.Wake(*reused);
    world.random().Seed(11);
    world.Wake(*fresh);
    compare("woken");
    for (GameObject* other : others) world.Destroy(*other);
    world.Destroy(*reused);
    world.Destroy(*fresh);
    game.Frames(1);
    // With 3 ready at the start, the reused one, two others and the fresh one make 4.
    EXPECT_EQ(world.readyClones(*original), ready + 1) << "each went back, the one made from nothing too";
  }
}

}  // namespace
