// A death on the shipped content: the wait, then the hub with its shops (runes lost, orbs and skills
// kept) or, with the one-up rune, the same floor again with the player alive.

#include <gtest/gtest.h>

#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/return.h"
#include "game/player/my_player_damage_handler.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

// Shared ground for the tests of a run that ends in death. A run is begun in the hub and carried
// to the first floor; the tests then set runes on the manager, kill the player and step time past
// the wait.
class DeathTest : public ::testing::Test {
protected:
  void SetUp() override {
    game.Load("SpawnRoom");
    game.Frames(2);
    manager = &GameWorld::Manager();
    manager->BeginNewGame();
    game.Frames(30);
    // Set after the new game has begun, so that its set-up cannot overwrite the values compared
    // after the death.
    manager->totalOrbsGathered = 1234;
    manager->skills[game::Skills::Damage] = 3;
    ASSERT_EQ(game.world.activeScene().name, "Floor");
  }
  // Looked up afresh on each call, because a scene change may leave another player object in the
  // world.
  fw::LocalPlayer* player() const { return fw::LocalPlayer::Of(game.world); }
  void Die() {
    player()->GetComponent<game::MyPlayerDamageHandler>()->Damage(1e6f);
    game.Frames(1);
    ASSERT_TRUE(player()->isDead());
  }
  // False both for an object that cannot be found and for one that is there but inactive, itself
  // or through a parent.
  bool Shown(const char* name) const {
    engine::GameObject* object = game.world.Find(name);
    return object && object->activeInHierarchy();
  }

  GameWorld game;
  // Fetched in the hub and read again after later scene loads, so the tests rely on the manager
  // outliving the scene it was taken from.
  game::GameManager* manager = nullptr;
};

TEST_F(DeathTest, WithoutTheOneUpRuneTheHubOpensItsShopsAndTheRunesAreGone) {
  manager->hasDoubleOrbsRune = true;
  manager->hasPlusAmmoRoom = true;
  Die();
  EXPECT_FALSE(manager->otherUI->activeSelf()) << "the HUD goes at once";
  // Together with the frame run in Die this stops just short of five seconds; the 0.2 s below
  // carries the clock to about 5.1 s, and two frames then let the new scene start.
  game.Seconds(4.9f);
  EXPECT_EQ(game.world.activeScene().name, "Floor") << "the game waits five seconds";
  game.Seconds(0.2f);
  game.Frames(2);
  ASSERT_EQ(game.world.activeScene().name, "SpawnRoom");
  EXPECT_EQ(manager->currentFloorIndex, 0);
  EXPECT_FALSE(manager->hasDoubleOrbsRune);
  EXPECT_FALSE(manager->hasPlusAmmoRoom);
  EXPECT_EQ(manager->totalOrbsGathered, 1234) << "orbs are kept";
  EXPECT_EQ(manager->SkillLevel(game::Skills::Damage), 3) << "skills are kept";
  EXPECT_FALSE(Shown("MainMenu")) << "a death skips the main menu";
  EXPECT_FALSE(player()->isDead()) << "the player rises alive in the hub";
  EXPECT_FALSE(Shown("UpgradeShop"));
  game.Seconds(2.1f);
  EXPECT_TRUE(Shown("UpgradeShop")) << "the spawn-room routine opens the upgrade shop after two seconds";
  EXPECT_FALSE(Shown("RewardAdShop")) << "the routine puts the advert stand away";
}

TEST_F(DeathTest, TheOneUpRuneReplaysTheFloorOnceWithThePlayerAlive) {
  manager->has1upRune = true;
  manager->hasDoubleOrbsRune = true;
  manager->hasInfiniteAmmoOnFloor = true;
  Die();
  game.Seconds(5.2f);
  game.Frames(30);
  ASSERT_EQ(game.world.activeScene().name, "Floor") << "the same floor index, built anew";
  EXPECT_EQ(manager->currentFloorIndex, 0);
  EXPECT_FALSE(manager->has1upRune) << "the rune is used up by the death it saves";
  EXPECT_TRUE(manager->hasDoubleOrbsRune) << "the other runes stay";
  EXPECT_FALSE(manager->hasInfiniteAmmoOnFloor) << "the floor's own rune ends with the floor";
  EXPECT_FALSE(player()->isDead()) << "the player plays the floor again";
  EXPECT_GT(player()->health(), 0);

  // The first death spent the one-up rune, so the same wait now ends in the hub, and the orb rune
  // that survived the replay is lost.
  Die();
  game.Seconds(5.2f);
  game.Frames(2);
  EXPECT_EQ(game.world.activeScene().name, "SpawnRoom") << "a second death without a rune goes home";
  EXPECT_FALSE(manager->hasDoubleOrbsRune);
}

TEST_F(DeathTest, ADeadPlayerDiesOnce) {
  manager->has1upRune = true;
  Die();
  // The second hit lands two seconds into the wait. A routine started by it would end at about 7 s
  // with the rune already spent, and so show as the hub at the check made after about 8.5 s.
  game.Seconds(2);
  player()->GetComponent<game::MyPlayerDamageHandler>()->Damage(1e6f);
  game.Seconds(6);
  game.Frames(30);
  EXPECT_EQ(game.world.activeScene().name, "Floor") << "one death, one replay";
  game.Seconds(6);
  EXPECT_EQ(game.world.activeScene().name, "Floor") << "no second death routine runs behind the first";
}

TEST_F(DeathTest, AReplayDeeperDownCarriesTheWeaponsHeldAtDeath) {
  manager->has1upRune = true;
  // Changes the index while the first floor's scene stays loaded; the replay picks its scene from
  // this number, which is why "Floor 2" follows.
  manager->currentFloorIndex = 4;
  fw::Inventory& inventory = *player()->inventory();
  // Names and counts are copied as values, so the comparison does not depend on item instances
  // from before the reload.
  std::vector<std::pair<std::string, int>> held;
  for (fw::ItemInstance* bank : inventory.UnitBanks()) {
    bank->count = 1;
    held.emplace_back(bank->name(), bank->count);
  }
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(held.empty());
  Die();
  game.Seconds(5.2f);
  game.Frames(30);
  ASSERT_EQ(game.world.activeScene().name, "Floor 2") << "floor index 4 is played on its own scene";
  EXPECT_EQ(manager->currentFloorIndex, 4);
  std::vector<std::pair<std::string, int>> carried;
  for (fw::ItemInstance* bank : player()->inventory()->UnitBanks()) carried.emplace_back(bank->name(), bank->count);
  EXPECT_EQ(carried, held) << "the weapons held at death, with their loaded rounds";
}

TEST(ReturnToSpawnRoom, ChangesNoRunStateOfItsOwn) {
  GameWorld game;
  game.Load("SpawnRoom");
  game.Frames(2);
  game::GameManager& manager = GameWorld::Manager();
  manager.BeginNewGame();
  game.Frames(30);
  manager.hasHeavyArmorRune = true;
  // Starts away from 0, so that the 0 read afterwards shows a real reset.
  manager.currentFloorIndex = 4;
  engine::GameObject* control = game.world.CreateObject("Back");
  control->AddComponent<game::Return>()->ReturnToSpawnRoom();
  game.Frames(2);
  EXPECT_EQ(game.world.activeScene().name, "SpawnRoom");
  EXPECT_EQ(manager.currentFloorIndex, 0) << "the hub's load sets the floor back";
  EXPECT_TRUE(manager.hasHeavyArmorRune) << "runes stay as they were";
}

}  // namespace
