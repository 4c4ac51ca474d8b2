// The HUD: the message line, the floor progress bar and the counters, on the shipped HUD and player.

#include "engine/ui/text.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "framework/weapons/weapon_handler.h"
#include "game/player/message_board.h"
#include "game/player/other_ui.h"
#include "game/player/progression_bar.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

// A missing object or a missing Text gives a marker string with the object's name instead of a
// null dereference, so a failed comparison prints what was not there.
std::string TextOf(World& world, const char* object) {
  GameObject* o = world.Find(object);
  return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<missing " + std::string(object) + ">";
}

TEST(MessageBoard, ANewMessageReplacesTheOldAndRestartsItsTime) {
  GameWorld game;
  game.Load("Floor");
  game::MessageBoard* board = GameWorld::Manager().messageBoard.get();
  ASSERT_NE(board, nullptr);
  ASSERT_FLOAT_EQ(board->timeToShowMessage, 2);

  GameWorld::Manager().PostMessage("PICKED UP AMMO");
  game.Seconds(0.5f);
  EXPECT_EQ(TextOf(game.world, "MessageBoard"), "PICKED UP AMMO");
  GameWorld::Manager().PostMessage("ROOM CLEARED");
  game.Frames(1);
  EXPECT_EQ(TextOf(game.world, "MessageBoard"), "ROOM CLEARED");
  // The second message is one frame old here, so 1.95 s more makes about 1.97 s, just under the
  // limit of 2 s. Counted from the first message, posted half a second earlier, the text would
  // already be gone. The 0.1 s that follows passes the limit.
  game.Seconds(1.95f);
  EXPECT_EQ(TextOf(game.world, "MessageBoard"), "ROOM CLEARED") << "two seconds count from the second message";
  game.Seconds(0.1f);
  EXPECT_EQ(TextOf(game.world, "MessageBoard"), "");
  EXPECT_EQ(board->messageToShow(), "ROOM CLEARED") << "the message set last is still what it reads";
}

TEST(ProgressionBar, OnlyTheCurrentFloorsMarkerBlinksAndItBlinksWhilePaused) {
  GameWorld game;
  game.Load("Floor");
  GameWorld::Manager().currentFloorIndex = 2;
  GameObject* bar = game.world.Find("ProgressionBar");
  ASSERT_NE(bar, nullptr);
  // The floor index was changed after the scene had loaded, so the bar is switched off and on to
  // begin again with floor 2 as the current one.
  bar->SetActive(false);
  bar->SetActive(true);
  auto* progress = bar->GetComponent<game::ProgressionBar>();
  ASSERT_EQ(progress->positions.size(), 12u);
  // Game time stands still from here while frames go on, so the marker can blink only if it counts
  // real time.
  game.world.time().SetTimeScale(0);

  // The marker was hidden with the rest when the floor began, and its first blink hides it again.
  std::vector<int> changedOn;
  bool shown = progress->positions[2]->activeSelf();
  for (int frame = 1; frame <= 60; ++frame) {
    game.Frames(1);
    for (size_t i = 0; i < progress->positions.size(); ++i) {
      if (i != 2) {
        ASSERT_FALSE(progress->positions[i]->activeSelf()) << "marker " << i << " stays hidden";
      }
    }
    // Only a change is recorded. The blink on frame 13 hides a marker that is already hidden and
    // leaves no entry; frame 26 shows it, 39 hides it and 52 shows it again. The next would fall
    // on frame 65, past the end of the loop.
    if (progress->positions[2]->activeSelf() != shown) changedOn.push_back(frame);
    shown = progress->positions[2]->activeSelf();
  }
  // A blink once the real time since the last passes 0.2 s: every 13th frame at 60 a second.
  EXPECT_EQ(changedOn, (std::vector<int>{26, 39, 52}));
}

class CountersTest : public ::testing::Test {
protected:
  // The loadout is reset on a floor that is already loaded, and half a second passes before the
  // player is fetched, so each test starts with a weapon in hand.
  void SetUp() override {
    game.Load("Floor");
    GameWorld::Manager().ResetData();  // a new game's loadout: LaserPistol, Pistol, Shotgun01
    game.Seconds(0.5f);                // armed
    player = GameWorld::Manager().localPlayer();
    ASSERT_NE(player, nullptr);
  }
  std::string Ammo() { return TextOf(game.world, "Ammo"); }
  // The bank is read without a null check, so the weapon must be one the loadout gives.
  int Loaded(const char* weapon) { return player->inventory()->GetUnitBank(weapon)->count; }

  GameWorld game;
  fw::LocalPlayer* player = nullptr;
};

TEST_F(CountersTest, HealthAndArmourShowWholeNumbersOfTheirMaximums) {
  // Fractions are cut off, not rounded: rounding would show 38 and 13.
  player->SetHealth(37.9f);
  player->damageHandler()->armor = 12.99f;
  game.Frames(1);
  EXPECT_EQ(TextOf(game.world, "Health"), "37/100");
  EXPECT_EQ(TextOf(game.world, "Armor"), "12/50");
  GameWorld::Manager().totalOrbsGathered = 1250;
  game.Frames(1);
  EXPECT_EQ(TextOf(game.world, "Orbs"), "1250");
}

TEST_F(CountersTest, AmmunitionReadsInfiniteForTheLaserPistolAndTheFloorRune) {
  ASSERT_TRUE(player->SetWeaponByName("Pistol"));
  game.Frames(1);
  EXPECT_EQ(Ammo(), "12/12");
  // Only the capacity shown changes, 12 x 1.2 = 14.4 cut to 14; the 12 loaded rounds stay as they
  // were.
  GameWorld::Manager().hasPlusAmmoRoom = true;
  game.Frames(1);
  EXPECT_EQ(Ammo(), "12/14") << "the ammo rune shows 1.2 times the capacity, cut to a whole number";

  ASSERT_TRUE(player->SetWeaponByName("LaserPistol"));
  const int laserRounds = Loaded("LaserPistol");
  game.Frames(3);
  EXPECT_EQ(Ammo(), "INF.");
  EXPECT_EQ(Loaded("LaserPistol"), laserRounds) << "the laser pistol's rounds are left as they are";
  EXPECT_EQ(Loaded("Shotgun01"), 8);

  GameWorld::Manager().hasInfiniteAmmoOnFloor = true;
  ASSERT_TRUE(player->SetWeaponByName("Shotgun01"));
  game.Frames(1);
  EXPECT_EQ(Ammo(), "INF.");
  // One frame under the floor's rune fills the banks of all three weapons, not just that of the
  // shotgun in hand.
  for (const char* weapon : {"LaserPistol", "Pistol", "Shotgun01"}) EXPECT_EQ(Loaded(weapon), 1000) << weapon;
}

TEST_F(CountersTest, TheWeaponPictureFollowsTheWeaponInHand) {
  Image* picture = game.world.Find("WeaponPicture")->GetComponent<Image>();
  ASSERT_TRUE(player->SetWeaponByName("Pistol"));
  game.Frames(1);
  ASSERT_TRUE(picture->picture);
  EXPECT_EQ(picture->picture->assetName(), "weapons/pistol");
  game.Seconds(0.5f);  // the change to the pistol is over
  ASSERT_TRUE(player->setWeapon.TryStart(false, 0));
  game.Seconds(0.5f);
  EXPECT_FALSE(picture->picture) << "no weapon in hand, no picture";
  EXPECT_FALSE(picture->gameObject().activeSelf()) << "and no empty box where it was";
  ASSERT_TRUE(player->SetWeaponByName("Pistol"));
  game.Frames(1);
  EXPECT_TRUE(picture->gameObject().activeSelf());
}

}  // namespace
