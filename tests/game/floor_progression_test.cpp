/*
 * Plays the move from floor to floor in code-built scenes and checks which scene is entered, what
 * the game manager carries over and when an interstitial is shown. RunOfFloors owns the scene
 * table, the world over it and the advert counter; its builders run at every scene load, so a test
 * sets hubPortal or swaps a builder before the load that should see it. Tests leave a floor
 * through the manager, the chooser or a walk into the portal, then run frames before looking.
 * Manager and player come from "Start" and outlive it, while portal, chooser and loading screen
 * are built anew.
 */
#include <gtest/gtest.h>

#include "engine/scene_fixture.h"
#include "engine/ui/text.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "framework/player/player_controller.h"
#include "framework/player_fixture.h"
#include "game/flow/choose_floor_menu.h"
#include "game/flow/floor_anouncement.h"
#include "game/flow/floor_table.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_singleton.h"
#include "game/flow/portal.h"
#include "game/flow/settings_x.h"
#include "services/advertising.h"

namespace {

using namespace engine;
using fwtest::kFrame;

// An advertising provider that always has an interstitial ready and counts the ones shown.
class CountingAdverts : public services::Advertising {
public:
  int shown = 0;
  void Initialize(const std::string&) override { initialized_ = true; }
  bool initialized() const override { return initialized_; }
  void AddListener(services::AdvertListener&, Object*) override {}
  void RemoveListener(services::AdvertListener&) override {}
  bool IsReady(std::string_view) const override { return true; }
  void Show(std::string_view) override { ++shown; }

private:
  bool initialized_ = false;
};

// A run through code-built scenes: "Start" holds the game manager and the kept player; every
// floor scene and the hub hold a portal in front of the player and a loading screen.
class RunOfFloors {
public:
  // The advert counter and the scene builders are in place before "Start" is loaded, since the
  // load calls its builder at once and the manager can only be fetched once that has run.
  RunOfFloors() : world(Options(scenes)) {
    auto advertsOwned = std::make_unique<CountingAdverts>();
    // Taken before the move below empties advertsOwned; the tests read the count through this
    // pointer.
    adverts = advertsOwned.get();
    services::Advertising::Install(world, std::move(advertsOwned));
    scenes.scenes["Start"] = [this](World& w) { BuildStart(w); };
    for (const char* name : {"SpawnRoom", "Floor", "Floor 2", "EndingScene"}) {
      // The builders capture this, so a RunOfFloors must stay where it was constructed.
      scenes.scenes[name] = [this](World& w) { BuildFloor(w); };
    }
    world.LoadSceneNow("Start");
    manager = game::GameManager::instance();
    Frames(2);
  }
  // Static because it runs while world is still being initialised. It stores only the address of
  // the scene table, which must therefore outlive the world.
  static WorldOptions Options(engine::testing::CodeScenes& scenes) {
    WorldOptions options;
    options.seed = 9;
    options.scenes = &scenes;
    options.project.layers[fwtest::kPlayerLayer] = "Player";
    return options;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  fw::LocalPlayer* player() const { return fw::LocalPlayer::Of(world); }
  // Walks the player into the scene's portal and lets the move happen; the next scene is then
  // entered where a scene's own player would stand, clear of that scene's portal.
  void TakePortal() {
    // A copy, since the active scene this name belongs to is replaced during the walk.
    const std::string from = world.activeScene().name;
    // The portal's volume is a cube of side 3 centred on z 10, so it reaches from z 8.5 to 11.5
    // and the player lands in its middle.
    player()->SetPosition({0, 1.02f, 10});
    // Stops at the first frame that shows another scene. A portal that opens the chooser keeps the
    // scene, and the loop then gives up after four frames.
    for (int i = 0; i < 4 && world.activeScene().name == from; ++i) Frames(1);
    // Back at z 0 the player is 8.5 short of the next portal's volume. Staying at z 10 would leave
    // it inside a portal built at the same spot, which could take it down a second floor.
    player()->SetPosition({0, 1.02f, 0});
    Frames(1);
  }

  // Declared before world, so it is built first and destroyed last.
  engine::testing::CodeScenes scenes;
  World world;
  CountingAdverts* adverts = nullptr;
  game::GameManager* manager = nullptr;
  // Read by BuildFloor, so a change reaches only the portals of scenes loaded afterwards.
  bool hubPortal = false;
  // The menu of the scene built last; each load points it at a new object.
  Ref<GameObject> chooser;

private:
  void BuildStart(World& w) {
    GameObject* managerObject = w.CreateObject("GameManager");
    managerObject->AddComponent<AudioSource>()->playOnAwake = false;
    managerObject->AddComponent<game::GameManager>();
    GameObject* root = w.CreateObject("Player");
    root->SetTag("Player");
    root->SetLayer(fwtest::kPlayerLayer);
    root->transform().SetPosition({0, 1.02f, 0});
    root->AddComponent<fw::LocalPlayer>();
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2;
    // None of these scenes has any ground, so with gravity the player would fall out of reach of
    // the portal.
    root->AddComponent<fw::PlayerController>()->gravityModifier = 0;
    root->AddComponent<fw::PlayerDamageHandler>()->maxHealth = 100;
    auto* inventory = root->AddComponent<fw::Inventory>();
    // Unequal counts, 7 and 3, so that swapped or defaulted banks show up in the carry-over
    // checks.
    inventory->TryGiveUnitBank(fwtest::BankType("Pistol", 12), 7);
    inventory->TryGiveUnitBank(fwtest::BankType("Shotgun", 8), 3);
    root->AddComponent<game::PlayerSingleton>();
    // "Start" gets a portal too, which lets a test call TakePortal straight after construction.
    BuildFloor(w);
  }
  void BuildFloor(World& w) {
    GameObject* portal = w.CreateObject("Portal");
    portal->transform().SetPosition({0, 1, 10});
    auto* volume = portal->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {3, 3, 3};
    portal->AddComponent<game::Portal>()->spawnRoomFloor = hubPortal;
    GameObject* menu = w.CreateObject("ChooseFloor");
    // Starts inactive, so an active menu later proves that the portal opened it.
    menu->SetActive(false);
    chooser = menu;
    portal->GetComponent<game::Portal>()->chooseFloorMenu = menu;
    w.CreateObject("LoadingScreen");
  }
};

TEST(FloorProgression, EveryFloorIndexLoadsTheSceneOfTheFloorTable) {
  // Entry i is the scene entered when leaving index i, so it belongs to floor i + 1: leaving 0
  // enters floor 1 in "Floor 2", and leaving 11 enters index 12, the ending.
  const char* expected[] = {"Floor 2", "Floor", "Floor 2", "Floor 2", "Floor", "Floor",
                            "Floor 2", "Floor",  "Floor 2", "Floor 2", "Floor", "EndingScene"};
  RunOfFloors run;
  for (int floor = 0; floor < 12; ++floor) {
    // Set on each pass so that one wrong step cannot shift the rows after it.
    run.manager->currentFloorIndex = floor;
    run.manager->MoveToNextFloor(false);
    run.Frames(1);
    EXPECT_EQ(run.world.activeScene().name, expected[floor]) << "leaving floor index " << floor;
    EXPECT_EQ(run.manager->currentFloorIndex, floor + 1);
  }
  EXPECT_STREQ(game::FloorSceneName(40), "Floor") << "any other index plays the first floor scene";
  // Twelve passes, twelve adverts: the step into the ending counts as well.
  EXPECT_EQ(run.adverts->shown, 12) << "each floor left shows an interstitial";
}

TEST(FloorProgression, AFloorPortalSavesAndCarriesHealthArmourAndWeaponsDownOneFloor) {
  RunOfFloors run;
  fw::LocalPlayer& player = *run.player();
  // Health 37 of 100, armour 12 and 321 orbs are unlikely to be anyone's defaults, so finding them
  // again means they were really carried or saved.
  player.SetHealth(37);
  player.damageHandler()->armor = 12;
  run.manager->totalOrbsGathered = 321;
  run.TakePortal();

  EXPECT_EQ(run.world.activeScene().name, "Floor 2");
  EXPECT_EQ(run.manager->currentFloorIndex, 1);
  // Read from the world's settings and not from the manager, whose own field would hold 321 even
  // if nothing had been stored.
  EXPECT_EQ(run.world.settings().GetInt("TotalOrbsGathered", 0), 321) << "the progress is saved";
  EXPECT_FLOAT_EQ(run.manager->previousHealth, 37);
  EXPECT_FLOAT_EQ(run.manager->previousArmor, 12);
  // Fatal on a mismatch, because the lines below index both entries.
  ASSERT_EQ(run.manager->previousWeapons.size(), 2u);
  EXPECT_EQ(run.manager->previousWeapons[0].type->name(), "Pistol");
  EXPECT_EQ(run.manager->previousWeapons[0].count, 7);
  EXPECT_EQ(run.manager->previousWeapons[1].count, 3);
  EXPECT_EQ(run.adverts->shown, 1);

  run.Frames(30);  // the next floor arms the player with what was carried
  fw::Inventory& inventory = *run.player()->inventory();
  // The Shotgun's bank is dereferenced below, so a missing one must end the test here.
  ASSERT_NE(inventory.GetUnitBank("Shotgun"), nullptr);
  EXPECT_EQ(inventory.GetUnitBank("Pistol")->count, 7);
  EXPECT_EQ(inventory.GetUnitBank("Shotgun")->count, 3);
  EXPECT_FLOAT_EQ(run.player()->health(), 37);
}

// Takes the last step by the portal instead of a direct call: index 11 becomes 12, which the table
// maps to the ending.
TEST(FloorProgression, LeavingFloorElevenLoadsTheEnding) {
  RunOfFloors run;
  run.manager->currentFloorIndex = 11;
  run.TakePortal();
  EXPECT_EQ(run.world.activeScene().name, "EndingScene");
  EXPECT_EQ(run.manager->currentFloorIndex, 12);
}

// Each case sits in its own block, so the first world is gone before the second is built; both
// reach their manager through the one static instance().
TEST(FloorProgression, TheHubPortalStartsAtTheFirstFloorOrOpensTheChooserOnceABossIsBeaten) {
  {
    RunOfFloors run;
    // The portal in "Start" was already built as a floor portal; only the hub loaded below gets
    // the flag.
    run.hubPortal = true;
    run.manager->skipMainMenu = true;  // as after a death: the hub is played at once
    run.world.LoadSceneNow("SpawnRoom");
    run.Frames(2);
    run.manager->currentFloorIndex = 0;
    run.TakePortal();
    EXPECT_EQ(run.world.activeScene().name, "Floor");
    // A floor portal would have made this 1 and entered "Floor 2". The hub's portal enters the
    // current index without adding to it.
    EXPECT_EQ(run.manager->currentFloorIndex, 0);
    EXPECT_TRUE(run.manager->previousWeapons.empty()) << "floor 0 is armed from the loadout";
    EXPECT_EQ(run.adverts->shown, 0) << "no advert on the way in";
  }
  {
    RunOfFloors run;
    run.hubPortal = true;
    game::SettingsX::SetBool(run.world.settings(), "FirstBossBeaten", true);
    run.manager->skipMainMenu = true;
    run.world.LoadSceneNow("SpawnRoom");
    run.Frames(2);
    // The scene never changes here, so TakePortal uses up its four frames and then puts the player
    // back at z 0.
    run.TakePortal();
    EXPECT_EQ(run.world.activeScene().name, "SpawnRoom");
    EXPECT_TRUE(run.player()->paused());
    EXPECT_TRUE(run.chooser->activeSelf());
    EXPECT_FALSE(run.world.Find("Portal")->GetComponent<BoxCollider>()->enabled()) << "the portal fires once";
  }
}

TEST(FloorProgression, TheChooserShowsABeatenBossesButtonsAndKeepsTheChosenFloor) {
  RunOfFloors run;
  game::SettingsX::SetBool(run.world.settings(), "SecondBossBeaten", true);
  // The fourth boss's flag must light none of the three buttons, which the checks on buttons 0 and
  // 2 confirm.
  game::SettingsX::SetBool(run.world.settings(), "FourthBossBeaten", true);
  GameObject* menuObject = run.world.CreateObject("FloorChooser");
  // Kept inactive while the button list is filled, so the menu wakes with all three buttons in
  // place.
  menuObject->SetActive(false);
  auto* menu = menuObject->AddComponent<game::ChooseFloorMenu>();
  for (int i = 0; i < 3; ++i) {
    GameObject* button = run.world.CreateObject("Button" + std::to_string(i), &menuObject->transform());
    // Buttons start hidden, so a visible one was switched on by the menu.
    button->SetActive(false);
    menu->floorButtons.emplace_back(button);
  }
  menuObject->SetActive(true);
  run.Frames(1);
  EXPECT_FALSE(menu->floorButtons[0]->activeSelf());
  EXPECT_TRUE(menu->floorButtons[1]->activeSelf()) << "each boss unlocks its own button";
  EXPECT_FALSE(menu->floorButtons[2]->activeSelf());

  // Puts the game in the paused state the hub's portal leaves behind, so the last check shows that
  // choosing a floor also resumes play.
  run.manager->PauseGame();
  menu->ChooseFloor(6);
  run.Frames(2);
  EXPECT_EQ(run.manager->currentFloorIndex, 6) << "the chosen floor, not one more";
  // The table gives "Floor" for index 6 and "Floor 2" for index 7, which the scene name reflects
  // as well.
  EXPECT_EQ(run.world.activeScene().name, "Floor");
  EXPECT_EQ(run.manager->previousWeapons.size(), 2u) << "the weapons held are carried";
  EXPECT_EQ(run.adverts->shown, 0);
  EXPECT_FALSE(run.player()->paused());
}

TEST(FloorProgression, TheAnnouncementNamesTheFloorAndItsModifiersForTwoSeconds) {
  RunOfFloors run;
  // One entry per floor index, in the order damage, speed, health: index 1 must read + 0.5, + 2
  // and + 10 below.
  run.manager->floorModifiers = {{0, 0, 0}, {0.5f, 2, 10}};
  GameObject* panel = run.world.CreateObject("FloorAnnouncement");
  panel->SetActive(false);
  auto* announcement = panel->AddComponent<game::FloorAnouncement>();
  auto makeText = [&](const char* name) {
    GameObject* o = run.world.CreateObject(name, &panel->transform());
    return Ref<Text>(o->AddComponent<Text>());
  };
  announcement->floorText = makeText("Floor");
  announcement->enemyDamageText = makeText("Damage");
  announcement->enemyHealthText = makeText("Health");
  announcement->enemySpeedText = makeText("Speed");

  // Activation alone writes the texts; no frame runs before they are read.
  panel->SetActive(true);
  EXPECT_EQ(announcement->floorText->text, "FLOOR 1");
  EXPECT_EQ(announcement->enemyDamageText->text, "ENEMY DAMAGE:  <color='green'>+ 0</color>");
  // Just over two seconds of frames, while the 100 at the end of the test stay short of them.
  run.Frames(125);
  EXPECT_FALSE(panel->activeSelf()) << "hidden after two seconds";

  run.manager->currentFloorIndex = 1;
  // The second showing must start its own two seconds. A clock still running from the first would
  // hide the panel before the last check.
  panel->SetActive(true);
  EXPECT_EQ(announcement->floorText->text, "FLOOR 2");
  EXPECT_EQ(announcement->enemyDamageText->text, "ENEMY DAMAGE:  <color='green'>+ 0.5</color>");
  EXPECT_EQ(announcement->enemySpeedText->text, "ENEMY SPEED:  <color='green'>+ 2</color>");
  EXPECT_EQ(announcement->enemyHealthText->text, "ENEMY HEALTH:  <color='green'>+ 10</color>");
  run.Frames(100);
  EXPECT_TRUE(panel->activeSelf());
}

TEST(FloorProgression, TheKeptPlayerStartsEachSceneWhereTheSceneWouldPutItsOwn) {
  RunOfFloors run;
  fw::LocalPlayer* kept = run.player();
  // Far from the newcomer's place, so ending up at {5, 1.02, 6} can only come from the handover.
  kept->SetPosition({40, 1.02f, 40});
  // Replaces the fixture's builder for "Floor" before the load; this version holds only a second
  // player.
  run.scenes.scenes["Floor"] = [](World& w) {
    GameObject* newcomer = w.CreateObject("Player");
    newcomer->transform().SetPosition({5, 1.02f, 6});
    newcomer->transform().SetEulerAngles({0, 90, 0});
    newcomer->AddComponent<fw::LocalPlayer>();
    newcomer->AddComponent<game::PlayerSingleton>();
  };
  run.world.LoadSceneNow("Floor");
  run.Frames(1);
  // Compares pointers: the same object must survive, not an equal copy.
  EXPECT_EQ(run.player(), kept) << "the scene's own player gives way";
  EXPECT_NEAR(math::Distance(kept->position(), {5, 1.02f, 6}), 0, 0.05f) << "and hands the kept one its place";
  EXPECT_NEAR(kept->rotation().y, 90, 1e-3f);
}

}  // namespace
