// The menus as a player meets them, on the real content: the first launch's consent, New Game
// over stored progress, the control scheme and the difficulty chosen, the pause button and the
// pause panel, the tutorial's step and an option kept across launches. Each run is the real
// program driven by an input script or the autopilot, read back through its state dump and its
// stored settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/settings/settings_store.h"
#include "run_process.h"
#include "support/offscreen_environment.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;

// The literals are joined by the preprocessor's output alone, so UC_BINARY_DIR must expand to a
// string literal, not to a variable.
const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// The first launch's consent, then a new game with the fire button: the floor loads at frame 12.
const char* const kFirstNewGame =
    "5 click MainMenu/PolicyMenu/Accept\n"
    "10 click MainMenu/ButtonGroup/NEW GAME\n"
    "11 click MainMenu/ControlSchemeMenu/FireButton\n";

// Each test gets a folder of its own, and the launches within a test share its data folder. That
// is how a test plays a restart: what one launch stores, the next one finds. A test that needs a
// first launch again must empty the folder itself.
class MenusRunTest : public ::testing::Test {
protected:
  // The data folder is made here because Prepare may open the store in it before the game has ever
  // run.
  void SetUp() override {
    dir = testing_support::FreshTempDir("uc-menus-");
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The fixed seed makes runs comparable: frame numbers such as the first fight's 203, and the
  // comparisons between two launches, hold for this seed and need a new look if it changes.
  ProcessResult Run(int frames, const std::string& script = "", std::vector<std::string> more = {}) {
    return Launch({"--headless", "--seed", "6", "--frames", std::to_string(frames)}, script, more);
  }
  ProcessResult Autopilot(int frames) { return Run(frames, "", {"--autopilot"}); }
  // The same in a window (offscreen here: a picture is asked for), where key events reach the
  // window's own keyboard path.
  // Uncapped unless asked, so the frames go as fast as they are drawn.
  ProcessResult RunInWindow(int frames, const std::string& script, std::vector<std::string> more = {},
                            bool uncapped = true) {
    // The size is part of what is tested: the resolution scale's test expects 640x360 for the
    // whole window and 320x180 for half of it.
    std::vector<std::string> args = {"--seed", "6", "--frames", std::to_string(frames), "--screenshot",
                                     (dir / "shot.png").string(), "--width", "640", "--height", "360"};
    // A cap on the command line wins over the stored one, so a test of the stored cap must pass
    // false here.
    if (uncapped) args.insert(args.end(), {"--fps-cap", "0"});
    return Launch(args, script, more);
  }
  // Runs the game on the test's store with the script, then reads the state it dumped at exit.
  ProcessResult Launch(std::vector<std::string> args, const std::string& script, const std::vector<std::string>& more) {
    args.insert(args.end(), {"--data-dir", (dir / "data").string(), "--dump-state", (dir / "dump.json").string()});
    if (!script.empty()) {
      // The stream is a temporary and closes at the end of this statement, so the script is fully
      // written before the game starts. An empty script passes no --inputs at all; a test that
      // wants a script without events gives a lone comment line.
      std::ofstream(dir / "inputs.txt") << script;
      args.insert(args.end(), {"--inputs", (dir / "inputs.txt").string()});
    }
    args.insert(args.end(), more.begin(), more.end());
    ProcessResult run = RunProcess(kGame, args, testing_support::OffscreenEnvironment());
    std::ifstream in(dir / "dump.json");
    // The last argument turns exceptions off: a missing or broken dump gives a discarded value,
    // which the next line reports together with the program's output.
    dump = json::parse(in, nullptr, false);
    // EXPECT, since the ASSERT macros return without a value and this method has one to return.
    EXPECT_FALSE(dump.is_discarded()) << run.output;
    return run;
  }
  // Opens the file anew at each call, so a test reads what the program left on disk and not a view
  // from before the launch. Call it again after each run rather than keeping the store.
  std::unique_ptr<engine::SettingsStore> Stored() { return engine::SettingsStore::Open(dir / "data" / "settings.db"); }
  // Sets the keys and commits them together. Keys it does not name keep their values, so a second
  // call in one test adds to the first. The store is released on return, before the next launch
  // opens the same file.
  void Prepare(const std::function<void(engine::SettingsStore&)>& keys) {
    auto stored = Stored();
    keys(*stored);
    ASSERT_TRUE(stored->Commit());
  }

  // The object at that path from a root ("MainMenu/ButtonGroup/CONTINUE"), or null.
  const json* At(const std::string& path) const {
    const json* objects = &dump["objects"];
    const json* found = nullptr;
    std::stringstream parts(path);
    // Takes the path one name at a time and goes down a level after each match: for
    // "MainMenu/ButtonGroup" it looks for MainMenu among the roots, then for ButtonGroup among the
    // children of that object. Of several siblings with one name, the first is taken. An empty
    // path gives null.
    for (std::string part; std::getline(parts, part, '/');) {
      // Cleared for each part; otherwise a name that is not there would return its parent, found
      // one level up.
      found = nullptr;
      for (const json& o : *objects) {
        if (o["name"] == part) {
          found = &o;
          break;
        }
      }
      if (!found) return nullptr;
      objects = &(*found)["children"];
    }
    return found;
  }
  // A missing object is a failure of its own, not merely false. Without that,
  // EXPECT_FALSE(Active(...)) would pass on a misspelt path or a renamed object.
  bool Active(const std::string& path) const {
    const json* o = At(path);
    EXPECT_NE(o, nullptr) << path;
    return o && (*o)["active"].get<bool>();
  }
  // Returns the first component of that type, as a reference into the dump. The next launch
  // replaces the dump, so a value needed across launches must be copied out first.
  const json& Component(const std::string& path, const std::string& type) const {
    // Static, so that the reference returned after a failure still points at something once the
    // method has ended.
    static const json kNone;
    const json* o = At(path);
    EXPECT_NE(o, nullptr) << path;
    if (o) {
      for (const json& c : (*o)["components"]) {
        if (c["type"] == type) return c;
      }
    }
    ADD_FAILURE() << "no " << type << " on " << path;
    return kNone;
  }
  // The largest health an enemy on the floor was given.
  float StrongestEnemy() const {
    float most = 0;
    // A std::function because the walk calls itself, which a plain lambda cannot do by name. It
    // visits the whole tree, so an enemy counts at whatever depth it hangs; with no enemy in the
    // dump the result stays 0.
    std::function<void(const json&)> walk = [&](const json& objects) {
      for (const json& o : objects) {
        for (const json& c : o["components"]) {
          if (c["type"] == "EnemyDamageHandler") most = std::max(most, c["maxHealth"].get<float>());
        }
        walk(o["children"]);
      }
    };
    walk(dump["objects"]);
    return most;
  }

  fs::path dir;
  // The state at the end of the latest launch. At and Component hand out pointers and references
  // into it.
  json dump;
};

TEST_F(MenusRunTest, AFirstLaunchAsksForConsentOnceThenShowsTheTitle) {
  // This launch ends with the question unanswered, so nothing is accepted yet and the next launch,
  // on the same store, must ask again.
  ASSERT_EQ(Run(30).exitCode, 0);
  EXPECT_TRUE(Active("MainMenu/PolicyMenu"));
  EXPECT_FALSE(Active("MainMenu/ButtonGroup")) << "nothing to press behind the consent";

  ProcessResult accept = Run(30, "10 click MainMenu/PolicyMenu/Accept\n");
  ASSERT_EQ(accept.exitCode, 0) << accept.output;
  // The game names a click that finds no widget on its error stream, so the absence of the word
  // shows that the press landed. The other tests here use the same check.
  EXPECT_EQ(accept.err.find("click"), std::string::npos) << accept.err;
  EXPECT_FALSE(Active("MainMenu/PolicyMenu"));
  EXPECT_TRUE(Active("MainMenu/ButtonGroup"));

  ASSERT_EQ(Run(30).exitCode, 0);
  EXPECT_FALSE(Active("MainMenu/PolicyMenu")) << "asked once";
  EXPECT_TRUE(Active("MainMenu/ButtonGroup"));
  EXPECT_FALSE(Active("MainMenu/ButtonGroup/CONTINUE")) << "no game was started yet";
}

TEST_F(MenusRunTest, NewGameOverStoredProgressAsksFirstAndNoKeepsIt) {
  // The two flags put the game past its first launch and first game, so neither the consent nor
  // the choice of controls stands in the way. The two amounts are the progress to lose or keep.
  Prepare([](engine::SettingsStore& s) {
    s.SetInt("PolicyAccepted", 1);
    s.SetInt("GameLaunchedFirstTime", 1);
    s.SetInt("TotalOrbsGathered", 321);
    s.SetInt("Damage", 2);
  });
  ASSERT_EQ(Run(20, "10 click MainMenu/ButtonGroup/NEW GAME\n").exitCode, 0);
  EXPECT_TRUE(Active("MainMenu/NewGameMenu"));
  EXPECT_FALSE(Active("MainMenu/ButtonGroup"));
  EXPECT_FALSE(Active("MainMenu/ControlSchemeMenu")) << "not a first game";

  ASSERT_EQ(Run(30, "10 click MainMenu/ButtonGroup/NEW GAME\n15 click MainMenu/NewGameMenu/No\n").exitCode, 0);
  EXPECT_EQ(dump["scene"], "SpawnRoom");
  EXPECT_TRUE(Active("MainMenu/ButtonGroup"));
  EXPECT_FALSE(Active("MainMenu/NewGameMenu"));
  EXPECT_EQ(Stored()->GetInt("TotalOrbsGathered", -1), 321) << "no keeps the progress";
  EXPECT_EQ(Stored()->GetInt("Damage", -1), 2);

  // Yes comes last because it wipes the progress that the two launches before it need in the
  // shared store.
  ASSERT_EQ(Run(30, "10 click MainMenu/ButtonGroup/NEW GAME\n15 click MainMenu/NewGameMenu/Yes\n").exitCode, 0);
  EXPECT_EQ(dump["scene"], "Floor");
  // The default of -1 tells a key stored as 0 from a key that is not there, which a default of 0
  // would hide.
  EXPECT_EQ(Stored()->GetInt("TotalOrbsGathered", -1), 0) << "yes starts afresh";
  EXPECT_EQ(Stored()->GetInt("Damage", -1), 0);
}

TEST_F(MenusRunTest, TheFirstGamesControlSchemeIsStored) {
  // GameLaunchedFirstTime is left unset on purpose: that makes this a first game, and NEW GAME
  // then leads to the control schemes rather than to the question about stored progress.
  Prepare([](engine::SettingsStore& s) { s.SetInt("PolicyAccepted", 1); });
  ASSERT_EQ(Run(40, "10 click MainMenu/ButtonGroup/NEW GAME\n15 click MainMenu/ControlSchemeMenu/AutoFire\n").exitCode, 0);
  EXPECT_EQ(dump["scene"], "Floor");
  EXPECT_EQ(Component("GameManager", "GameManager")["autoFireEnabled"], true);
  EXPECT_EQ(Stored()->GetInt("ControlScheme", -1), 1);
}

TEST_F(MenusRunTest, TheDifficultyChosenReachesTheStoredKeyAndTheEnemies) {
  // Each difficulty is chosen on the title, then the autopilot starts a new game and walks into
  // the first fight (it enters its room at frame 203 of this seed).
  std::map<std::string, float> strongest;
  // A std::map runs by key, so the order is NIGHTMARE, NORMAL, VERYEASY. The healths are therefore
  // compared only after the loop, when all three are known.
  const std::map<std::string, int> difficulties = {{"VERYEASY", 0}, {"NORMAL", 2}, {"NIGHTMARE", 4}};
  const std::map<std::string, std::string> names = {{"VERYEASY", "VeryEasy"}, {"NORMAL", "Normal"}, {"NIGHTMARE", "Nightmare"}};
  for (const auto& [button, value] : difficulties) {
    SCOPED_TRACE(button);
    // Each difficulty starts from an empty store, which is why its script accepts the consent
    // again.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    ASSERT_EQ(Run(30, "5 click MainMenu/PolicyMenu/Accept\n10 click MainMenu/ButtonGroup/" + button + "\n").exitCode, 0);
    EXPECT_EQ(Stored()->GetInt("Difficulty", -1), value);
    // A second launch on the same store: the difficulty reaches the fight only through the key
    // that the first launch wrote.
    ProcessResult play = Autopilot(400);
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(Component("GameManager", "GameManager")["selectedDifficulty"], names.at(button));
    strongest[button] = StrongestEnemy();
    // Guards the comparisons below: if no enemy had been met, every health would be 0, and 0
    // equals both 0 * 2 and 0 * 4.5.
    EXPECT_GT(strongest[button], 0) << "the fight has begun: " << play.out;
  }
  // The same seed meets the same first enemy; its health is multiplied by the difficulty's factor
  // (very easy 1, normal 2, nightmare 4.5), the floor's own amount included.
  EXPECT_FLOAT_EQ(strongest["NORMAL"], strongest["VERYEASY"] * 2);
  // With an enemy of 10 health on very easy, for example, normal must give 20 and nightmare 45.
  EXPECT_FLOAT_EQ(strongest["NIGHTMARE"], strongest["VERYEASY"] * 4.5f);
}

TEST_F(MenusRunTest, TheTouchPauseButtonPausesAndTheSameButtonResumes) {
  // The new script is appended, so its frames must not lie before the 11 that kFirstNewGame ends
  // with: the parser refuses a frame that goes back. The run stops at 150, thirty frames after the
  // press.
  const std::string pause = std::string(kFirstNewGame) + "120 click TouchRig/TouchControls/Button-Pause\n";
  ProcessResult paused = Run(150, pause);
  ASSERT_EQ(paused.exitCode, 0) << paused.output;
  EXPECT_EQ(paused.err.find("click"), std::string::npos) << paused.err;
  EXPECT_EQ(dump["scene"], "Floor");
  EXPECT_EQ(Component("Player", "LocalPlayer")["paused"], true);
  EXPECT_TRUE(Active("HUD/PlayMenus/PauseMenu"));
  EXPECT_TRUE(Active("TouchRig/TouchControls/Button-Pause")) << "the button stays on screen while paused";
  EXPECT_TRUE(Active("TouchRig/TouchControls/Button-Pause/Resume"));

  fs::remove_all(dir / "data");  // the same first launch again, pressed once more
  fs::create_directories(dir / "data");
  // The resume face fills the pause button's place, so the second press lands where the first did.
  ProcessResult resumed = Run(200, pause + "160 click TouchRig/TouchControls/Button-Pause/Resume\n");
  ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  EXPECT_EQ(resumed.err.find("click"), std::string::npos) << "the second press reached the button: " << resumed.err;
  EXPECT_EQ(Component("Player", "LocalPlayer")["paused"], false);
  EXPECT_FALSE(Active("HUD/PlayMenus/PauseMenu"));
  EXPECT_FALSE(Active("TouchRig/TouchControls/Button-Pause/Resume"));
  // The paused flag and the panel alone would not show this: the player could be resumed and still
  // be deaf to input.
  EXPECT_EQ(Component("Player", "TouchInputBridge")["enabled"], true) << "input is back";
}

TEST_F(MenusRunTest, ThePausePanelsMainMenuSavesAndShowsTheTitle) {
  ProcessResult run = Run(200, std::string(kFirstNewGame) +
                                   "120 click TouchRig/TouchControls/Button-Pause\n"
                                   "140 click HUD/PlayMenus/PauseMenu/Panel/MainMenu\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.err.find("click"), std::string::npos) << run.err;
  EXPECT_EQ(dump["scene"], "SpawnRoom");
  EXPECT_TRUE(Active("MainMenu"));
  EXPECT_TRUE(Active("MainMenu/ButtonGroup/CONTINUE")) << "the run can be continued";
  // The reference stays good to the end of the test, as no further launch replaces the dump.
  const json& manager = Component("GameManager", "GameManager");
  EXPECT_EQ(manager["skipMainMenu"], false);
  EXPECT_EQ(manager["currentFloorIndex"], 0);
  EXPECT_EQ(Component("Player", "LocalPlayer")["paused"], false) << "the hub is not left paused";
  auto stored = Stored();
  // Checks only that the save wrote these keys, whatever their values; a game left so early may
  // well hold zeros in them.
  for (const char* key : {"Damage", "Health", "Defense", "Speed", "Armor", "Weapon0", "Weapon4", "TotalOrbsGathered"}) {
    EXPECT_TRUE(stored->HasKey(key)) << key;
  }
}

TEST_F(MenusRunTest, TheTutorialsStepSurvivesARestart) {
  // The autopilot's first fight begins at frame 203; the run ends inside it.
  ProcessResult first = Autopilot(400);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(Component("HUD/PlayMenus/GamePlayTutorial", "GamePlayTutorial")["currentPhase"], "EnteredFight");
  EXPECT_EQ(Stored()->GetInt("GamePlayTutorialPhase", -1), 1);

  // Starts on the floor itself and without the autopilot, so no fight can move the tutorial on:
  // the phase shown must come from the store.
  ASSERT_EQ(Run(30, "", {"--scene", "Floor"}).exitCode, 0);
  EXPECT_TRUE(Active("HUD/PlayMenus/GamePlayTutorial"));
  EXPECT_EQ(Component("HUD/PlayMenus/GamePlayTutorial", "GamePlayTutorial")["currentPhase"], "EnteredFight");
  EXPECT_FALSE(Active("HUD/PlayMenus/GamePlayTutorial/ControlsExplanation")) << "the controls were explained";
  EXPECT_FALSE(Active("HUD/PlayMenus/GamePlayTutorial/PortalTutorial")) << "the portal waits for a fight's end";
  EXPECT_EQ(Component("Player", "LocalPlayer")["paused"], false);
}

TEST_F(MenusRunTest, AnOptionSurvivesARestart) {
  ProcessResult set = Run(40,
                          "5 click MainMenu/PolicyMenu/Accept\n"
                          "10 click MainMenu/ButtonGroup/OPTIONS\n"
                          "15 click MainMenu/Options/Panel/Sensitivity\n"
                          "20 click MainMenu/Options/Panel/Sound\n");
  ASSERT_EQ(set.exitCode, 0) << set.output;
  EXPECT_EQ(set.err.find("click"), std::string::npos) << set.err;
  // Kept as a number, because the second launch below is compared with the value really stored and
  // not with the rounded 5.05.
  const float chosen = Stored()->GetFloat("Sensitivity", -1);
  EXPECT_NEAR(chosen, 5.05f, 0.01f) << "a press in the middle of the bar";
  EXPECT_EQ(Stored()->GetInt("SoundOn", -1), 0);

  ASSERT_EQ(Run(30, "10 click MainMenu/ButtonGroup/OPTIONS\n").exitCode, 0);
  EXPECT_NEAR(Component("MainMenu/Options/Panel/Sensitivity", "Slider")["value"].get<float>(), chosen, 1e-4);
  EXPECT_EQ(Component("MainMenu/Options/Panel/Sound", "Toggle")["isOn"], false);
  // No scale was chosen for the horizontal axis, so its look speed is the sensitivity itself.
  EXPECT_NEAR(Component("Player", "TouchInputBridge")["mouseLookSensitivity"][0].get<float>(), chosen, 1e-4)
      << "the next launch looks at the stored speed";
}

TEST_F(MenusRunTest, TheFurtherOptionsAreStoredAtOnceAndTakeEffectAfterARestart) {
  // A press in the middle of a bar takes its middle value; a toggle's press flips it.
  ProcessResult set = Run(30,
                          "5 click MainMenu/PolicyMenu/Accept\n"
                          "10 click MainMenu/ButtonGroup/OPTIONS\n"
                          "15 click MainMenu/Options/Panel/FieldOfView\n"
                          "16 click MainMenu/Options/Panel/HorizontalLook\n"
                          "17 click MainMenu/Options/Panel/InvertLook\n"
                          "18 click MainMenu/Options/Panel/CameraShake\n"
                          "19 click MainMenu/Options/Panel/HitFlash\n"
                          "20 click MainMenu/Options/Panel/FrameCap\n"
                          "21 click MainMenu/Options/Panel/TouchControls\n");
  ASSERT_EQ(set.exitCode, 0) << set.output;
  EXPECT_EQ(set.err.find("click"), std::string::npos) << set.err;
  // The store is read after one launch only, in which no button confirmed the panel: each press
  // has to be stored by itself.
  EXPECT_FLOAT_EQ(Stored()->GetFloat("FieldOfView", -1), 80);
  EXPECT_NEAR(Stored()->GetFloat("HorizontalLookScale", -1), 2.125f, 1e-3);
  EXPECT_EQ(Stored()->GetInt("InvertLook", -1), 1);
  EXPECT_EQ(Stored()->GetInt("CameraShake", -1), 0);
  EXPECT_EQ(Stored()->GetInt("HitFlash", -1), 0);
  EXPECT_EQ(Stored()->GetInt("FrameCap", -1), 120);
  EXPECT_EQ(Stored()->GetInt("TouchControls", -1), 1) << "automatic, then always shown";
  EXPECT_EQ(Component("MainMenu/Options/Panel/FieldOfViewLabel", "Text")["text"], "FIELD OF VIEW 80");
  EXPECT_EQ(Component("MainMenu/Options/Panel/TouchControls/Label", "Text")["text"], "TOUCH CONTROLS: SHOWN");

  // The next launch plays with them: the floor's camera, look and effects follow what was stored.
  ASSERT_EQ(Run(40, "10 click MainMenu/ButtonGroup/NEW GAME\n11 click MainMenu/ControlSchemeMenu/FireButton\n").exitCode, 0);
  ASSERT_EQ(dump["scene"], "Floor");
  EXPECT_FLOAT_EQ(Component("Player/MainCamera", "FirstPersonCamera")["renderingFieldOfView"].get<float>(), 80);
  // Two components hold the field of view, the first-person camera and the camera that draws. Both
  // are checked, since a stored value could reach one and not the other.
  EXPECT_FLOAT_EQ(Component("Player/MainCamera", "Camera")["fieldOfView"].get<float>(), 80) << "the view is drawn so";
  const json& look = Component("Player", "TouchInputBridge");
  EXPECT_EQ(look["mouseLookInvert"], true);
  // The sensitivity is left at 2 here, so the horizontal speed is 2 * 2.125 = 4.25, while the
  // vertical one, whose scale nobody touched, stays at 2.
  EXPECT_NEAR(look["mouseLookSensitivity"][0].get<float>(), 2 * 2.125f, 1e-3) << "the sensitivity times the axis's scale";
  EXPECT_NEAR(look["mouseLookSensitivity"][1].get<float>(), 2, 1e-3);
  EXPECT_EQ(Component("Player/MainCamera", "CameraShake")["enabled"], false);
  EXPECT_EQ(Component("Player/MainCamera", "PainDisplay")["enabled"], false);
}

TEST_F(MenusRunTest, TheStoredTouchLookPairReachesTheLookPadOfTheNextLaunch) {
  // A finger's look is its own pair over the mouse's, since the player's input turns every look
  // motion by the mouse's pair.
  const struct {
    // The pad's scale is touch divided by mouse, so that multiplying by the mouse's scale
    // afterwards gives the touch value back: 2 / 1 = 2, 2 / 2 = 1 and 0.5 / 2 = 0.25.
    float mouse, touch;
    float padX;  // the look pad's horizontal scale
  } cases[] = {{1, 2, 2}, {2, 2, 1}, {2, 0.5f, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.touch);
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    Prepare([&c](engine::SettingsStore& s) {
      s.SetFloat("HorizontalLookScale", c.mouse);
      s.SetFloat("TouchHorizontalLookScale", c.touch);
    });
    ASSERT_EQ(Run(10, "", {"--scene", "Floor"}).exitCode, 0);
    const json& pad = Component("TouchRig/TouchControls/LookPad", "TouchPad");
    EXPECT_FLOAT_EQ(pad["axisScale"][0].get<float>(), c.padX);
    EXPECT_FLOAT_EQ(pad["axisScale"][1].get<float>(), 1) << "the vertical pair was left as it was";
  }
}

TEST_F(MenusRunTest, InvertedLookTurnsTheViewTheOtherWay) {
  const char* const play =
      "10 click MainMenu/ButtonGroup/NEW GAME\n11 click MainMenu/ControlSchemeMenu/FireButton\n40 motion Mouse Y 3\n";
  float pitch[2] = {0, 0};
  // Both passes play the same script on a fresh store and differ in the InvertLook key alone, so a
  // change in the pitch can come from nothing else.
  for (int invert = 0; invert < 2; ++invert) {
    SCOPED_TRACE(invert);
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    Prepare([invert](engine::SettingsStore& s) {
      s.SetInt("PolicyAccepted", 1);
      s.SetInt("InvertLook", invert);
    });
    ASSERT_EQ(Run(50, play).exitCode, 0);
    pitch[invert] = Component("Player/MainCamera", "FirstPersonCamera")["pitch"].get<float>();
  }
  // Without this the next check would prove nothing: a view that never moved has a pitch of 0, and
  // 0 equals its own negative.
  EXPECT_NE(pitch[0], 0) << "the motion turned the view";
  EXPECT_FLOAT_EQ(pitch[1], -pitch[0]) << "inverted, the same push turns it as far the other way";
}

TEST_F(MenusRunTest, ALoadoutSlotsButtonPutsThatSlotsWeaponInHand) {
  // The stored keys count the slots from 0 and the buttons count them from 1: Slot2 draws what
  // Weapon1 holds, and Slot3 stands for Weapon2.
  Prepare([](engine::SettingsStore& s) {
    s.SetInt("PolicyAccepted", 1);
    s.SetInt("GameLaunchedFirstTime", 1);
    s.SetInt("Weapon1", 4);  // the second slot holds the machine gun, which the player owns
    s.SetInt("Machinegun", 1);
    s.SetInt("Weapon2", 9);  // the third is empty
  });
  // Returns a plain int, copied out of the dump, so results of several launches can be compared.
  const auto inHand = [&](const std::string& script) {
    EXPECT_EQ(Run(150, script, {"--scene", "Floor"}).exitCode, 0);
    return Component("Player", "WeaponHandler")["currentWeaponIndex"].get<int>();
  };
  // The launch without a script gives the weapon the player starts with, against which the three
  // others are measured.
  const int first = inHand("");
  EXPECT_NE(inHand("40 press Slot2\n41 release Slot2\n"), first);
  // Slot 1 is pressed after slot 2 has taken effect; pressed alone it would prove nothing, since
  // its weapon is in hand from the start.
  EXPECT_EQ(inHand("40 press Slot2\n41 release Slot2\n90 press Slot1\n91 release Slot1\n"), first);
  EXPECT_EQ(inHand("40 press Slot3\n41 release Slot3\n"), first) << "an empty slot takes nothing";
}

TEST_F(MenusRunTest, TheRebindingScreenShowsTwoActionsOnOneKeyAndWaitsForTheKeyOfTheRowPressed) {
  Prepare([](engine::SettingsStore& s) {
    s.SetInt("PolicyAccepted", 1);
    // One action and its key to a line. Giving Jump and Run the same key plants the conflict that
    // the screen has to show.
    s.SetString("KeyBindings", "Jump=Space\nRun=Space\n");
  });
  const std::string open = "10 click MainMenu/ButtonGroup/OPTIONS\n12 click MainMenu/Options/Panel/Keys\n";
  ASSERT_EQ(Run(20, open).exitCode, 0);
  const std::string rows = "MainMenu/Options/KeyBindings/Panel/List/";
  // The return type is a plain auto, so the component is copied; each call reads the dump of the
  // latest launch, which lets the same lambda serve all three runs.
  const auto row = [&](const std::string& action) { return Component(rows + action + "/Label", "Text"); };
  // The problem colour is a red; a row's own is a pale amber.
  const auto red = [&](const std::string& action) { return row(action)["color"][1].get<float>() < 0.5f; };
  EXPECT_EQ(row("Jump")["text"], "JUMP: Space");
  EXPECT_EQ(row("Run")["text"], "RUN: Space");
  EXPECT_TRUE(red("Jump")) << "both sharers stand out";
  EXPECT_TRUE(red("Run"));
  EXPECT_FALSE(red("Crouch"));
  EXPECT_EQ(Component("MainMenu/Options/KeyBindings/Panel/Status", "Text")["text"],
            "TWO ACTIONS SHARE A KEY: REBIND ONE OF THE RED ROWS");

  // No key follows the press, so the run ends while the row is still waiting and the dump shows
  // its prompt.
  ASSERT_EQ(Run(20, open + "15 click " + rows + "Run\n").exitCode, 0);
  EXPECT_EQ(row("Run")["text"], "RUN: PRESS A KEY");
  EXPECT_EQ(Component("MainMenu/Options/KeyBindings/Panel/Status", "Text")["text"],
            "PRESS A KEY OR MOUSE BUTTON FOR RUN (ESCAPE: NO CHANGE)");

  ASSERT_EQ(Run(20, open + "15 click MainMenu/Options/KeyBindings/Panel/Defaults\n").exitCode, 0);
  EXPECT_EQ(row("Run")["text"], "RUN: Left Shift / Right Shift") << "the defaults end the sharing";
  EXPECT_FALSE(red("Jump"));
}

TEST_F(MenusRunTest, AReboundKeyMovesThePlayerThroughTheWindowsKeyboard) {
  Prepare([](engine::SettingsStore& s) {
    s.SetInt("PolicyAccepted", 1);
    s.SetString("KeyBindings", "MoveForward=I\n");
  });
  // Where the player stands on the ground after the script; the floor's layout decides which way
  // the player faces, so what counts is how far it walked.
  const auto standsAfter = [&](const std::string& script) {
    // Needs the window: without one the game leaves key events out, and the player would stand
    // still whatever the binding.
    EXPECT_EQ(RunInWindow(90, script, {"--scene", "Floor"}).exitCode, 0);
    // A launch that left no player has to end here, before the position is read from an object
    // that is not there.
    if (!At("Player")) return std::pair<float, float>{0, 0};
    // Elements 0 and 2 are the two ground axes; the height between them is left out, so that a
    // rise or fall does not count as walking.
    const auto& at = Component("Player", "Transform")["localPosition"];
    return std::pair<float, float>{at[0].get<float>(), at[2].get<float>()};
  };
  const auto walked = [](std::pair<float, float> from, std::pair<float, float> to) {
    return std::hypot(to.first - from.first, to.second - from.second);
  };
  // The place reached with no key held is the baseline. Seed and frame count are the same in all
  // three runs, so the distance from it is owed to the key.
  const auto still = standsAfter("");
  EXPECT_LT(walked(still, standsAfter("30 keydown W\n80 keyup W\n")), 0.05f) << "W walks no more";
  EXPECT_GT(walked(still, standsAfter("30 keydown I\n80 keyup I\n")), 0.5f) << "the key bound in its place does";
}

TEST_F(MenusRunTest, FireAndZoomAreReboundInTheKeysScreenOnMouseButtonsAndTakenFromEachOther) {
  Prepare([](engine::SettingsStore& s) {
    s.SetInt("PolicyAccepted", 1);
    // Names a key that does not exist, to see that one bad line is reported and dropped while the
    // other actions keep working.
    s.SetString("KeyBindings", "Reload=Mouse Sideways\n");
  });
  const std::string rows = "MainMenu/Options/KeyBindings/Panel/List/";
  const std::string open = "10 click MainMenu/ButtonGroup/OPTIONS\n12 click MainMenu/Options/Panel/Keys\n";
  // Shows the buttons both actions have by default, before the launch below changes them; neither
  // has a line of its own in the store yet.
  ASSERT_EQ(RunInWindow(16, open).exitCode, 0);
  const auto row = [&](const std::string& action) { return Component(rows + action + "/Label", "Text"); };
  EXPECT_EQ(row("Attack")["text"], "FIRE: Mouse Left");
  EXPECT_EQ(row("Zoom")["text"], "ZOOM: Mouse Right");

  // FIRE takes the middle button; then ZOOM takes it from FIRE, which is left without and named.
  ProcessResult run = RunInWindow(40, open +
                                          "15 click " + rows + "Attack\n"
                                          "18 key Mouse Middle\n"
                                          "22 click " + rows + "Zoom\n"
                                          "25 key Mouse Middle\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("\"KeyBindings\" line 1 \"Reload=Mouse Sideways\": \"Mouse Sideways\" names no key; left out"),
            std::string::npos)
      << run.err;
  const std::string stored = Stored()->GetString("KeyBindings");
  EXPECT_NE(stored.find("Zoom=Mouse Middle\n"), std::string::npos) << stored;
  // The action without a key is stored with an empty value. Leaving the line out would not say the
  // same: with no line, Attack showed its default, Mouse Left.
  EXPECT_NE(stored.find("Attack=\n"), std::string::npos) << stored;
  EXPECT_EQ(row("Zoom")["text"], "ZOOM: Mouse Middle");
  EXPECT_EQ(row("Attack")["text"], "FIRE: NONE");
  EXPECT_LT(row("Attack")["color"][1].get<float>(), 0.5f) << "the row that lost its button is red";
  EXPECT_EQ(Component("MainMenu/Options/KeyBindings/Panel/Status", "Text")["text"],
            "THAT KEY WAS FIRE'S: GIVE FIRE A NEW ONE");
}

TEST_F(MenusRunTest, AReboundFireKeyFiresTheWeaponInHand) {
  // A new game's hand holds the shotgun with 8 shells; J is held for a second in play.
  const std::string play = std::string(kFirstNewGame) + "60 keydown J\n120 keyup J\n";
  // Empties the store on each call, because kFirstNewGame clicks through the consent and the
  // control schemes, and those come up on a first launch alone.
  const auto shellsLeft = [&](const std::string& bindings) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    if (!bindings.empty()) Prepare([&](engine::SettingsStore& s) { s.SetString("KeyBindings", bindings); });
    ProcessResult run = RunInWindow(130, play);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dump["scene"], "Floor");
    for (const json& item : Component("Player", "Inventory")["items"]) {
      if (item["itemType"] == "Shotgun01") return item["count"].get<int>();
    }
    ADD_FAILURE() << "no shotgun shells in the inventory";
    // Not a possible count, and it fails the checks below as well: 8 - (-1) is 9, above the 2
    // shots allowed.
    return -1;
  };
  EXPECT_EQ(shellsLeft(""), 8) << "J does nothing by default";
  const int spent = 8 - shellsLeft("Attack=J\n");
  // The lower bound shows that the binding works at all, the upper one that holding the key keeps
  // to the weapon's rate and does not fire on each frame.
  EXPECT_GE(spent, 1) << "held, the key bound to fire fires";
  EXPECT_LE(spent, 2) << "a second of fire is one or two shots of the shotgun";
}

TEST_F(MenusRunTest, TheResolutionScaleDrawsTheSceneAtItsShareOfTheWindowAtOnce) {
  const auto sceneSize = [&](const std::string& script) {
    ProcessResult run = RunInWindow(20, script, {"--frame-stats"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const size_t at = run.output.find("scene drawn at ");
    // 15 is the length of "scene drawn at ", so what comes back is the rest of that line, such as
    // "640x360". If the line is missing the result is empty and matches no expected size.
    return at == std::string::npos ? std::string() : run.output.substr(at + 15, run.output.find('\n', at) - at - 15);
  };
  Prepare([](engine::SettingsStore& s) { s.SetInt("PolicyAccepted", 1); });
  EXPECT_EQ(sceneSize("# none\n"), "640x360") << "automatic: a small window is drawn whole";
  EXPECT_EQ(sceneSize("10 click MainMenu/ButtonGroup/OPTIONS\n12 click MainMenu/Options/Panel/ResolutionScale\n"), "320x180")
      << "the first press chooses half, at once";
  EXPECT_EQ(Stored()->GetInt("ResolutionScale", -1), 50);
  EXPECT_EQ(sceneSize("# none\n"), "320x180") << "and it holds at the next launch";

  // Only this key is replaced. The value is written straight into the store, past the options
  // panel, to see how the game meets a number outside the range.
  Prepare([](engine::SettingsStore& s) { s.SetInt("ResolutionScale", 5); });
  ProcessResult bad = Run(5);
  EXPECT_NE(bad.err.find("stored settings: \"ResolutionScale\" is 5, outside its range (25 to 100, or 0); set back to its default, 0"),
            std::string::npos)
      << bad.err;
  EXPECT_EQ(Stored()->GetInt("ResolutionScale", -1), 0);
}

TEST_F(MenusRunTest, TheStoredWindowOptionsShapeTheWindowAndTheCommandLineChoosesForOneLaunch) {
  Prepare([](engine::SettingsStore& s) {
    s.SetInt("FrameCap", 30);
    s.SetInt("VSync", 0);
    s.SetInt("Fullscreen", 1);
  });
  const auto window = [&](std::vector<std::string> flags) {
    flags.push_back("--frame-stats");
    // The stored cap of 30 is what the first call looks for, so the helper must not add its own
    // --fps-cap 0.
    ProcessResult run = RunInWindow(3, "# none\n", flags, /*uncapped=*/false);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const size_t line = run.output.find("window: ");
    return line == std::string::npos ? std::string() : run.output.substr(line, run.output.find('\n', line) - line);
  };
  const std::string stored = window({});
  EXPECT_NE(stored.find("full screen, vsync off, paced to 30 fps"), std::string::npos) << stored;
  // The flags name the window mode and the cap. Vsync is not named, so it stays off as stored,
  // which shows that a flag replaces its own option and no other.
  const std::string launch = window({"--windowed", "--fps-cap", "0"});
  EXPECT_NE(launch.find("windowed, vsync off, paced to 0 fps"), std::string::npos) << launch;
  EXPECT_EQ(Stored()->GetInt("Fullscreen", -1), 1) << "a launch's flag stores nothing";
}

TEST_F(MenusRunTest, TheTitleIsWorkedWithTheKeyboardAlone) {
  Prepare([](engine::SettingsStore& s) { s.SetInt("PolicyAccepted", 1); });
  // The first key rings NEW GAME; down twice reaches the difficulties, right moves along them.
  ProcessResult run = RunInWindow(20, "5 key Down\n6 key Down\n7 key Down\n8 key Right\n9 key Return\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Stored()->GetInt("Difficulty", -1), 3) << "HARD, pressed by Enter";

  // The misspelt key is deliberate. The whole script is refused with exit code 2, and the message
  // carries the name that Launch gave the file, with the line.
  ProcessResult bad = RunInWindow(5, "2 key Dwon\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("inputs.txt:1: no key is named \"Dwon\""), std::string::npos) << bad.err;

  // Without a window the same kind of script is no error: the run succeeds, and the warning names
  // the first key event's line and stays silent about the second.
  ProcessResult headless = Run(5, "2 key Down\n3 key Down\n");
  ASSERT_EQ(headless.exitCode, 0);
  EXPECT_NE(headless.err.find(":1: key events are played only in a window; left out"), std::string::npos) << headless.err;
  EXPECT_EQ(headless.err.find(":2:"), std::string::npos) << "said once: " << headless.err;
}

TEST_F(MenusRunTest, DamagedOptionsAreSaidOnceAndSetBack) {
  // Two kinds of damage: a number out of range, and a text where a number belongs.
  Prepare([](engine::SettingsStore& s) {
    s.SetFloat("Volume", 40);
    s.SetString("Difficulty", "hard");
  });
  ProcessResult run = Run(10);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.err.find("\"Volume\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\"Difficulty\""), std::string::npos) << run.err;
  // Being reported is not enough: the store itself must now hold the defaults, 0.5 and 1, or the
  // next launch would complain again.
  EXPECT_FLOAT_EQ(Stored()->GetFloat("Volume", -1), 0.5f);
  EXPECT_EQ(Stored()->GetInt("Difficulty", -1), 1);
  ProcessResult again = Run(10);
  EXPECT_EQ(again.err.find("\"Volume\""), std::string::npos) << "once set back, nothing more is said: " << again.err;
}

}  // namespace
