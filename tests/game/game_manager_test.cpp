// The game manager's creation and scene wiring: one live manager, the per-floor reset, the stored
// sound applied on every load, and pausing.

#include "engine/audio/audio_system.h"
#include "engine/ui/text.h"
#include "framework/player/local_player.h"
#include "game/flow/settings_x.h"
#include "game/player/message_board.h"
#include "game/player/touch_input_bridge.h"
#include "game_fixture.h"
#include "rig/controls.h"

namespace {

using namespace gametest;
using game::GameManager;

// A scene of the test's with its own game manager and a message board.
void SceneWithManagerAndBoard(World& w, const char* gameId) {
  // The id marks which scene a manager came from, so a test can tell the survivor from the copy.
  w.CreateObject("GameManager")->AddComponent<GameManager>()->gameID = gameId;
  GameObject* board = w.CreateObject("MessageBoard");
  board->AddComponent<Text>();
  board->AddComponent<game::MessageBoard>();
}

TEST(GameManagerWiring, ASceneCarryingItsOwnManagerLosesItAndTheLiveOneWiresTheScene) {
  GameWorld game;
  game.scenes().code["First"] = [](World& w) { SceneWithManagerAndBoard(w, "first"); };
  game.scenes().code["Second"] = [](World& w) { SceneWithManagerAndBoard(w, "second"); };
  game.Load("First");
  GameManager* live = GameManager::instance();
  game.Load("Second");
  // Gives the second manager's object a frame to be gone before the count.
  game.Frames(1);

  EXPECT_EQ(GameManager::instance(), live);
  EXPECT_EQ(live->gameID, "first");
  int managers = 0;
  // Each comparison adds 0 or 1 to the count, and returning true keeps the visit going through all
  // objects.
  game.world.VisitObjects([&](GameObject& o) {
    managers += o.GetComponent<GameManager>() != nullptr;
    return true;
  });
  EXPECT_EQ(managers, 1) << "the second copy destroyed its own object";
  // Fatal when empty, since the next line follows the reference into its scene.
  ASSERT_TRUE(live->messageBoard);
  EXPECT_EQ(live->messageBoard->gameObject().scene()->name, "Second") << "the live manager looked up the new scene";
}

// One world goes through all three scenes in turn, so on the later loads the manager must replace
// references to objects of the scene before.
TEST(GameManagerWiring, TheShippedHubAndFloorHoldEveryObjectTheManagerLooksUp) {
  GameWorld game;
  for (const char* scene : {"SpawnRoom", "Floor", "Floor 2"}) {
    SCOPED_TRACE(scene);
    game.Load(scene);
    GameManager& m = GameWorld::Manager();
    // Every reference is reduced to a bool right after the load, so one missing object is reported
    // by name without stopping the checks on the others.
    const std::pair<const char*, bool> found[] = {
        {"SpawnEffect", bool(m.SpawnEffect)},       {"LoadingScreen", bool(m.loadingScreen)},
        {"BossHealth", bool(m.bossHealthUI)},       {"OfferingMenu", bool(m.offeringMenu)},
        {"RewardFailed", bool(m.rewardFailedMenu)}, {"EnemiesLeft", bool(m.enemyCounter)},
        {"CrossHair", bool(m.crosshair)},           {"PowerupScreen", bool(m.powerupScreen)},
        {"RuneDescription", bool(m.runeDescription)}, {"MessageBoard", bool(m.messageBoard)},
        {"the rig's controls", bool(m.controls)},   {"OtherUI", bool(m.otherUI)},
        {"Button-Fire", bool(m.fireButton)},        {"Player", bool(m.player)},
        {"TouchRig", bool(m.touchRig)},
    };
    for (const auto& [name, ok] : found) EXPECT_TRUE(ok) << name << " is looked up on every load";
    for (const auto* hidden : {&m.loadingScreen, &m.offeringMenu, &m.rewardFailedMenu, &m.enemyCounter, &m.powerupScreen}) {
      // A missing object has already failed in the loop above; this guard only avoids
      // dereferencing it.
      if (*hidden) {
        EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->name() << " is hidden once found";
      }
    }
  }
}

TEST(GameManagerWiring, TheEndingResetsTheFloorsStateButLooksNothingUp) {
  GameWorld game;
  // Replaces the content's ending with a scene that does hold a message board, so an empty
  // messageBoard afterwards means it was not looked for, not that there was none to find.
  game.scenes().code["EndingScene"] = [](World& w) {
    GameObject* board = w.CreateObject("MessageBoard");
    board->AddComponent<Text>();
    board->AddComponent<game::MessageBoard>();
  };
  game.Load("Floor");
  game.Frames(30);
  GameManager& m = GameWorld::Manager();
  // The values below are set away from their reset state, so each later check shows whether the
  // load really touched them.
  m.hasShowedOffering = true;
  m.numOfRoomsCleared = 3;
  m.hasInfiniteAmmoOnFloor = true;
  m.has1upRune = true;
  m.SetCurrentPowerup(game::PowerUpTypes::Speed);
  m.currentFloorIndex = 12;
  // This load is carried out in the frame that follows, unlike LoadSceneNow, which is done on
  // return.
  game.world.LoadScene("EndingScene");
  game.Frames(1);

  EXPECT_EQ(m.currentSceneName, "EndingScene");
  EXPECT_FALSE(m.hasShowedOffering);
  EXPECT_EQ(m.numOfRoomsCleared, 0);
  // The requirement may come out as either number, so both are accepted.
  EXPECT_TRUE(m.numOfroomsRequiredForOffering == 3 || m.numOfroomsRequiredForOffering == 4);
  EXPECT_FALSE(m.hasInfiniteAmmoOnFloor) << "the floor's rune ends";
  EXPECT_TRUE(m.has1upRune) << "the run's runes go on";
  EXPECT_EQ(m.currentPowerup(), game::PowerUpTypes::None);
  EXPECT_FALSE(m.inCombat());
  EXPECT_FALSE(m.messageBoard) << "the ending's objects are not looked up";
  EXPECT_EQ(m.currentFloorIndex, 12);
}

TEST(GameManagerWiring, StoredSoundOffKeepsAllAudioPausedWhateverTheVolume) {
  auto stored = SettingsStore::OpenInMemory();
  // Written before the world exists, so the first load already finds sound switched off. The store
  // is then moved into the world, and later changes go through settings().
  game::SettingsX::SetBool(*stored, "SoundOn", false);
  stored->SetFloat("Volume", 0.8f);
  GameWorld game(std::move(stored));
  AudioSystem& audio = AudioSystem::Of(game.world);
  // The hub comes twice, so the setting is checked on the first load, on a new scene and on a
  // return.
  for (const char* scene : {"SpawnRoom", "Floor", "SpawnRoom"}) {
    game.Load(scene);
    EXPECT_TRUE(audio.masterPaused()) << scene;
    // The volume is applied even while everything is paused; the switch does not work by setting
    // it to zero.
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.8f) << scene;
  }
  // Changing the setting is followed by a load, since that is when the manager applies it.
  game::SettingsX::SetBool(game.world.settings(), "SoundOn", true);
  game.Load("Floor");
  EXPECT_FALSE(audio.masterPaused());
}

// Two pauses need only one resume, so callers cannot nest them: the first UnpauseGame sets the
// game running whoever else asked for the pause.
TEST(GameManagerPause, PausingTwiceAndResumingOnceRunsAgainWithTheRigAtRest) {
  GameWorld game;
  game.Load("Floor");
  game.Seconds(0.5f);
  GameManager& m = GameWorld::Manager();
  fw::LocalPlayer* player = m.localPlayer();
  ASSERT_NE(player, nullptr);
  rig::Controls& rig = rig::Controls::Of(game.world);

  m.PauseGame();
  m.PauseGame();
  game.Frames(2);
  EXPECT_EQ(game.world.time().timeScale(), 0);
  EXPECT_FALSE(m.playerInput()->enabled()) << "no input reaches the paused player";
  EXPECT_FALSE(m.otherUI->activeSelf()) << "the HUD hides while paused";

  // Pressed during the pause and never released by the test, so the rig can only be at rest at the
  // end if resuming cleared it.
  rig.SetAxis("Horizontal", 1);
  rig.PressButton("Attack");
  m.UnpauseGame();
  // Three frames are 0.05 s, too short for the input's delay of 0.1 s. The 0.2 s further on bring
  // the total to 0.25 s, well past it.
  game.Frames(3);
  EXPECT_EQ(game.world.time().timeScale(), 1) << "the pause is a plain flag";
  EXPECT_TRUE(m.otherUI->activeSelf());
  EXPECT_FALSE(m.playerInput()->enabled()) << "input comes back a tenth of a second later";
  game.Seconds(0.2f);
  EXPECT_TRUE(m.playerInput()->enabled());
  EXPECT_EQ(rig.GetAxis("Horizontal"), 0) << "what was held over the pause is let go";
  EXPECT_FALSE(rig.GetButton("Attack"));
}

}  // namespace
