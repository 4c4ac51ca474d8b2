// The hub's title menu, the options panel, the pause button and panel, and the repair of stored
// options, on the shipped content, played through clicks as a player's would be.

#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "framework/player/local_player.h"
#include "game/flow/settings_x.h"
#include "game/menus/key_bindings_menu.h"
#include "game/menus/menu_main.h"
#include "game/menus/my_options_menu.h"
#include "game/menus/my_pause_menu.h"
#include "game/menus/player_options.h"
#include "game/menus/policy_menu.h"
#include "game/menus/stored_options.h"
#include "game/player/touch_input_bridge.h"
#include "game_fixture.h"
#include "rig/controls.h"
#include "rig/key_bindings.h"
#include "rig/touch_pad.h"
#include "services/consent_dialog.h"
#include "services/web_links.h"

namespace {

using namespace gametest;
using game::SettingsX;

// Hub::Click lays a widget out for this size and then clicks at that point on the same size. The
// two must agree, or the centre it works out would land beside the widget.
const Vector2 kScreen(1280, 720);

// The hub loaded from content over stored settings the test prepares.
class Hub {
public:
  // The store is filled before GameWorld is built on it, so whatever the game reads while loading
  // already sees the prepared values. Without a function the store stays empty, which is how a
  // first launch looks to the tests.
  explicit Hub(std::function<void(SettingsStore&)> prepare = {}) : game(Stored(prepare)) {
    game.Load("SpawnRoom");
    game.Frames(2);
  }
  GameWorld game;

  // The live store of the running world, not a copy, so a test reads what the game itself has
  // written since the load.
  SettingsStore& stored() { return game.world.settings(); }
  // Rests on Find passing over hidden objects, so a false answer means hidden, destroyed or never
  // created alike. The path may start at a root or be a bare name, as "CONTINUE" is for
  // MainMenu/ButtonGroup/CONTINUE.
  bool Shown(const char* path) { return game.world.Find(path) != nullptr; }
  // A click at the centre of what is on screen at that path, as a player's; false when nothing
  // pressable is there.
  bool Click(const char* path) {
    GameObject* target = game.world.Find(path);
    auto* rect = target ? target->GetComponent<UIRect>() : nullptr;
    // A missing target returns before any frame is run, so a failed click costs no game time.
    // InPlay::SetUp leans on this when it tries both shops in every round.
    if (!rect) return false;
    // The path only chooses the point. The press goes to whatever UIClick finds there, so true
    // means that something was pressed, not that it was the named object. The pause tests use this
    // to reach the resume button at the pause button's place.
    const bool pressed = UIClick(game.world, rect->ComputeScreenRect(kScreen).center(), kScreen) != nullptr;
    // One frame runs after the press, so callers look at the menus after the game has had a turn
    // to react. Checks that need more time add their own frames.
    game.Frames(1);
    return pressed;
  }

private:
  // Static because it runs in the constructor's initializer list, before the game member exists.
  // The finished store is handed over to GameWorld, and stored() is the way back to it.
  static std::unique_ptr<SettingsStore> Stored(const std::function<void(SettingsStore&)>& prepare) {
    auto store = SettingsStore::OpenInMemory();
    if (prepare) prepare(*store);
    return store;
  }
};

void Accepted(SettingsStore& s) { s.SetInt("PolicyAccepted", 1); }
// A player who has been here before. The orbs and the damage level are set to values other than
// zero, so that a wipe shows: 500 and 3 must survive "No" and read 0 after "Yes".
void WithProgress(SettingsStore& s) {
  Accepted(s);
  s.SetInt("GameLaunchedFirstTime", 1);
  s.SetInt("TotalOrbsGathered", 500);
  s.SetInt("Damage", 3);
}

TEST(TitleMenu, AsksForConsentOnceThenShowsTheButtons) {
  Hub hub;
  EXPECT_TRUE(hub.Shown("MainMenu/PolicyMenu")) << "a first launch asks first";
  EXPECT_FALSE(hub.Shown("MainMenu/ButtonGroup"));
  EXPECT_FALSE(hub.Click("NEW GAME")) << "no new game behind the consent";
  ASSERT_TRUE(hub.Click("MainMenu/PolicyMenu/Accept"));
  EXPECT_EQ(hub.stored().GetInt("PolicyAccepted"), 1);
  EXPECT_FALSE(hub.Shown("MainMenu/PolicyMenu"));
  EXPECT_TRUE(hub.Shown("MainMenu/ButtonGroup/NEW GAME"));
  EXPECT_FALSE(hub.Shown("CONTINUE")) << "no game was ever started";

  // A second, separate launch with a store of its own that holds nothing but the acceptance. It
  // shows that this one key is enough to skip the question.
  Hub again(Accepted);
  EXPECT_FALSE(again.Shown("MainMenu/PolicyMenu")) << "consent is asked once";
  EXPECT_TRUE(again.Shown("MainMenu/ButtonGroup"));
}

TEST(TitleMenu, NewGameAsksBeforeWipingProgressAndNoKeepsIt) {
  Hub hub(WithProgress);
  EXPECT_TRUE(hub.Shown("CONTINUE")) << "a game was started before";
  ASSERT_TRUE(hub.Click("NEW GAME"));
  EXPECT_TRUE(hub.Shown("MainMenu/NewGameMenu"));
  EXPECT_FALSE(hub.Shown("MainMenu/ButtonGroup"));
  EXPECT_FALSE(hub.Shown("MainMenu/ControlSchemeMenu")) << "only a first game chooses its controls";
  ASSERT_TRUE(hub.Click("MainMenu/NewGameMenu/No"));
  EXPECT_TRUE(hub.Shown("MainMenu/ButtonGroup/CONTINUE")) << "no: back to the buttons";
  EXPECT_EQ(hub.stored().GetInt("TotalOrbsGathered"), 500) << "no: the progress stays";
  EXPECT_EQ(hub.stored().GetInt("Damage"), 3);

  // "No" closed the question, so it has to be opened again from the buttons before "Yes" can be
  // pressed.
  ASSERT_TRUE(hub.Click("NEW GAME"));
  ASSERT_TRUE(hub.Click("MainMenu/NewGameMenu/Yes"));
  // GetInt also gives 0 for a key that is absent, so this holds whether the wipe removes the key
  // or writes a zero.
  EXPECT_EQ(hub.stored().GetInt("TotalOrbsGathered"), 0) << "yes: a new game";
  EXPECT_EQ(hub.stored().GetInt("Damage"), 0);
  // Click has already run one frame. This gives the scene change a second one before the active
  // scene is read.
  hub.game.Frames(1);
  EXPECT_EQ(hub.game.world.activeScene().name, "Floor");
}

TEST(TitleMenu, AFirstGameStoresTheControlSchemeChosen) {
  struct Case {
    const char* button;
    bool autoFire;
  };
  // Each scheme gets a hub of its own, because the choice leaves the title and begins the game.
  for (const Case& c : {Case{"FireButton", false}, Case{"AutoFire", true}}) {
    SCOPED_TRACE(c.button);
    Hub hub([](SettingsStore& s) {
      Accepted(s);
      // Starting from 0 makes the AutoFire case the telling one, as it has to turn the value to 1.
      // The FireButton case ends on the value it began with.
      s.SetInt("ControlScheme", 0);
    });
    ASSERT_TRUE(hub.Click("NEW GAME"));
    ASSERT_TRUE(hub.Shown("MainMenu/ControlSchemeMenu")) << "no progress: the control scheme is chosen first";
    ASSERT_TRUE(hub.Click((std::string("MainMenu/ControlSchemeMenu/") + c.button).c_str()));
    // The choice is checked in both places that hold it, the stored flag for later launches and
    // the manager's field for the game now running.
    EXPECT_EQ(SettingsX::GetBool(hub.stored(), "ControlScheme"), c.autoFire);
    EXPECT_EQ(GameWorld::Manager().autoFireEnabled, c.autoFire);
    EXPECT_EQ(hub.game.world.activeScene().name, "Floor") << "the choice begins the new game";
    EXPECT_EQ(GameWorld::Manager().gamePlayTutorialPhase, game::GamePlayTutorialPhases::Spawned);
  }
}

TEST(TitleMenu, EachDifficultyButtonStoresItsDifficultyAndLightsUp) {
  // The order matters: a button's place in this list is the number it must store, so VERYEASY is
  // 0, NORMAL is 2 and NIGHTMARE is 4.
  const char* buttons[] = {"VERYEASY", "EASY", "NORMAL", "HARD", "NIGHTMARE"};
  Hub hub(Accepted);
  for (int d = 0; d < 5; ++d) {
    SCOPED_TRACE(buttons[d]);
    ASSERT_TRUE(hub.Click((std::string("MainMenu/ButtonGroup/") + buttons[d]).c_str()));
    // The fallback of -1 tells a stored 0 from nothing stored. Without it VERYEASY would pass even
    // if its button wrote nothing.
    EXPECT_EQ(hub.stored().GetInt("Difficulty", -1), d);
    EXPECT_EQ(static_cast<int>(GameWorld::Manager().selectedDifficulty), d);
    const Color lit = hub.game.world.Find(std::string("MainMenu/ButtonGroup/") + buttons[d])->GetComponent<Image>()->color;
    // The other four are checked after every click, so a button that stays lit once another is
    // chosen fails here. Only the red channel is compared, so the lit and unlit colours have to
    // differ in red.
    for (int other = 0; other < 5; ++other) {
      if (other == d) continue;
      const Color unlit = hub.game.world.Find(std::string("MainMenu/ButtonGroup/") + buttons[other])->GetComponent<Image>()->color;
      EXPECT_NE(unlit.r, lit.r) << buttons[other] << " is not drawn as chosen";
    }
  }
  // A button wired with a number past the ends picks the nearest difficulty.
  auto* menu = hub.game.world.Find("MainMenu")->GetComponent<game::MenuMain>();
  // Called directly, as the five buttons only cover 0 to 4. From outside that range 9 must end at
  // 4 and -2 at 0, in the store as well.
  menu->SetDifficulty(9);
  EXPECT_EQ(hub.stored().GetInt("Difficulty"), 4);
  menu->SetDifficulty(-2);
  EXPECT_EQ(hub.stored().GetInt("Difficulty"), 0);
}

TEST(TitleMenu, TheLinksOpenTheirPagesAndQuitEndsTheRun) {
  Hub hub(Accepted);
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/PRIVACY POLICY"));
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/VIDEOS"));
  // The addresses are kept in the order they were opened, so the first entry belongs to the first
  // click. The size is asserted before the entries are indexed.
  const std::vector<std::string>& opened = services::WebLinks::Of(hub.game.world).opened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("privacy"), std::string::npos);
  EXPECT_NE(opened[1].find("videos"), std::string::npos);
  EXPECT_NE(opened[0], opened[1]);
  // Read just before the click on QUIT, so that the request seen afterwards can only come from
  // that button and not from the links.
  EXPECT_FALSE(hub.game.world.quitRequested());
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/QUIT"));
  EXPECT_TRUE(hub.game.world.quitRequested());
}

TEST(OptionsMenu, ShowsWhatIsStoredAndStoresEachChangeAtOnce) {
  // All three differ from the defaults that the repair test below expects (2 for sensitivity, 0.5
  // for volume, 1 for sound), so a panel that showed defaults instead of the stored values would
  // fail.
  Hub hub([](SettingsStore& s) {
    Accepted(s);
    s.SetFloat("Sensitivity", 4.5f);
    s.SetFloat("Volume", 0.25f);
    s.SetInt("SoundOn", 0);
  });
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/OPTIONS"));
  GameObject* options = hub.game.world.Find("MainMenu/Options");
  ASSERT_NE(options, nullptr);
  // Looked up while the panel is open, since Find would miss it when hidden. The pointers are kept
  // and used again after the panel has been closed and reopened, so the panel must be hidden and
  // shown, not rebuilt.
  auto* sensitivity = hub.game.world.Find("MainMenu/Options/Panel/Sensitivity")->GetComponent<Slider>();
  auto* volume = hub.game.world.Find("MainMenu/Options/Panel/Volume")->GetComponent<Slider>();
  auto* sound = hub.game.world.Find("MainMenu/Options/Panel/Sound")->GetComponent<Toggle>();
  EXPECT_FLOAT_EQ(sensitivity->value(), 4.5f);
  EXPECT_FLOAT_EQ(volume->value(), 0.25f);
  EXPECT_FALSE(sound->isOn());
  EXPECT_TRUE(AudioSystem::Of(hub.game.world).masterPaused()) << "the stored sound state is applied on show";
  game::TouchInputBridge* input = GameWorld::Manager().playerInput();
  ASSERT_NE(input, nullptr);
  EXPECT_FLOAT_EQ(input->mouseLookSensitivity.x, 4.5f);

  // No frame runs between SetValue and the checks below, so the slider's change has to reach the
  // store and the player's input within the call itself.
  sensitivity->SetValue(7);
  EXPECT_FLOAT_EQ(hub.stored().GetFloat("Sensitivity"), 7);
  EXPECT_FLOAT_EQ(input->mouseLookSensitivity.x, 7);
  // One slider drives both axes. The separate horizontal and vertical scales are stored under keys
  // of their own.
  EXPECT_FLOAT_EQ(input->mouseLookSensitivity.y, 7);
  volume->SetValue(0.8f);
  EXPECT_FLOAT_EQ(hub.stored().GetFloat("Volume"), 0.8f);
  EXPECT_FLOAT_EQ(AudioSystem::Of(hub.game.world).masterVolume(), 0.8f);
  // The toggle came up off from the stored 0, so a single click turns it on and must also lift the
  // audio pause that was seen above.
  ASSERT_TRUE(hub.Click("MainMenu/Options/Panel/Sound"));
  EXPECT_TRUE(SettingsX::GetBool(hub.stored(), "SoundOn"));
  EXPECT_FALSE(AudioSystem::Of(hub.game.world).masterPaused());
  // This toggle writes the same ControlScheme key as the first game's choice of controls, so the
  // two places cannot disagree.
  ASSERT_TRUE(hub.Click("MainMenu/Options/Panel/AutoFire"));
  EXPECT_TRUE(SettingsX::GetBool(hub.stored(), "ControlScheme"));
  EXPECT_TRUE(GameWorld::Manager().autoFireEnabled);

  ASSERT_TRUE(hub.Click("MainMenu/Options/Panel/Back"));
  EXPECT_FALSE(hub.Shown("MainMenu/Options"));
  EXPECT_TRUE(hub.Shown("MainMenu/ButtonGroup"));
  // Reopened, it shows the stored values again, and puts a sensitivity changed elsewhere back.
  input->mouseLookSensitivity = Vector2(1, 1);
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/OPTIONS"));
  EXPECT_FLOAT_EQ(sensitivity->value(), 7);
  EXPECT_FLOAT_EQ(input->mouseLookSensitivity.x, 7);
}

TEST(OptionsMenu, TheStoredInterfaceSizeScalesTheTitleOfTheNextLaunch) {
  // Launches a whole new hub for each size, with the size stored beforehand, and returns the width
  // of one title button. Comparing widths as ratios keeps the test free of the button's designed
  // size.
  const auto newGameWidth = [](float stored) {
    Hub hub([stored](SettingsStore& s) {
      Accepted(s);
      s.SetFloat("UIScale", stored);
    });
    // On a large screen, where the menu's fit to the screen leaves room for the larger size.
    return hub.game.world.Find("MainMenu/ButtonGroup/NEW GAME")->GetComponent<UIRect>()->ComputeScreenRect({2560, 1440}).size.x;
  };
  const float designed = newGameWidth(1);
  ASSERT_GT(designed, 0);
  EXPECT_NEAR(newGameWidth(0.75f), designed * 0.75f, 1e-2f);
  EXPECT_NEAR(newGameWidth(1.05f), designed * 1.05f, 1e-2f);
  // Larger still, the title stops growing once the area it must fit fills the screen.
  const float largest = newGameWidth(1.25f);
  // Bounds the capped size from both sides. A button designed 400 wide would have to come out
  // wider than 420 and narrower than 500, so it still grows past the 1.05 step but never reaches
  // the full 1.25.
  EXPECT_GT(largest, designed * 1.05f);
  EXPECT_LT(largest, designed * 1.25f);
}

TEST(OptionsMenu, TheResolutionButtonStepsFromAutomaticThroughTheFixedScalesAndBack) {
  Hub hub([](SettingsStore& s) {
    Accepted(s);
    s.SetInt("ResolutionScale", 60);  // a hand-stored scale between the steps
  });
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/OPTIONS"));
  const auto label = [&] { return hub.game.world.Find("MainMenu/Options/Panel/ResolutionScale/Label")->GetComponent<Text>()->text; };
  EXPECT_EQ(label(), "RESOLUTION: 60%");
  // The cycle is automatic (0), 50, 75, 100 and round again. From the stored 60 the first press
  // goes up to the next step, 75, and not back to the start of the cycle. Four presses pass
  // through every step once.
  const struct {
    int stored;
    const char* shown;
  } steps[] = {{75, "RESOLUTION: 75%"}, {100, "RESOLUTION: 100%"}, {0, "RESOLUTION: AUTO"}, {50, "RESOLUTION: 50%"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    ASSERT_TRUE(hub.Click("MainMenu/Options/Panel/ResolutionScale"));
    // The fallback of -1 matters for the automatic step, whose stored value is 0: a missing key
    // would otherwise look the same.
    EXPECT_EQ(hub.stored().GetInt("ResolutionScale", -1), step.stored) << "stored at once";
    EXPECT_EQ(label(), step.shown);
    EXPECT_EQ(game::ReadPlayerOptions(hub.stored()).resolutionScale, step.stored) << "what the window reads";
  }
}

TEST(OptionsMenu, TheLookSlidersSetTheNamedDevicesPairAndTouchLookPadsFollowIt) {
  // Only one axis is stored for the mouse and one for the pad, and touch has none. The axes left
  // out must show as 1, which is where the ones in the table below come from.
  Hub hub([](SettingsStore& s) {
    Accepted(s);
    s.SetFloat("HorizontalLookScale", 2);
    s.SetFloat("PadVerticalLookScale", 3);
  });
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/OPTIONS"));
  World& world = hub.game.world;
  auto* horizontal = world.Find("MainMenu/Options/Panel/HorizontalLook")->GetComponent<Slider>();
  auto* vertical = world.Find("MainMenu/Options/Panel/VerticalLook")->GetComponent<Slider>();
  auto* device = world.Find("MainMenu/Options/Panel/LookDevice/Label")->GetComponent<Text>();
  const struct {
    const char* name;
    float horizontal, vertical;
    const char* horizontalKey;
  } cases[] = {
      {"LOOK: MOUSE", 2, 1, "HorizontalLookScale"},
      {"LOOK: PAD", 1, 3, "PadHorizontalLookScale"},
      {"LOOK: TOUCH", 1, 1, "TouchHorizontalLookScale"},
  };
  // Each round checks the device now named, changes its horizontal scale and then presses on to
  // the next device. The third press comes round to the mouse, and by then all three horizontal
  // scales are 0.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device->text, c.name);
    EXPECT_FLOAT_EQ(horizontal->value(), c.horizontal) << "the sliders show that device's pair";
    EXPECT_FLOAT_EQ(vertical->value(), c.vertical);
    // Moving the slider must write the key of the named device only. If it wrote the mouse's key
    // every time, the pad's round would find no 0.5 under its own key.
    horizontal->SetValue(0.5f);
    EXPECT_FLOAT_EQ(hub.stored().GetFloat(c.horizontalKey), 0.5f);
    ASSERT_TRUE(hub.Click("MainMenu/Options/Panel/LookDevice"));
  }
  EXPECT_EQ(device->text, "LOOK: MOUSE") << "round again";
  EXPECT_FLOAT_EQ(hub.stored().GetFloat("PadVerticalLookScale"), 3) << "the other axis is untouched";

  // The mouse's pair is now 0.5 / 1 and touch's 0.5 / 1: a look pad turns by touch's over the mouse's.
  vertical->SetValue(4);  // the mouse's
  const game::PlayerOptions options = game::ReadPlayerOptions(hub.stored());
  // Each scale is the device's own value over the mouse's, axis by axis. The horizontal values are
  // all 0.5, giving 1. Vertically the mouse has 4, touch 1 and the pad 3, giving 1, 1 / 4 = 0.25
  // and 3 / 4 = 0.75.
  EXPECT_EQ(game::LookMotionScale(options, game::LookDevice::Mouse), Vector2(1, 1));
  EXPECT_EQ(game::LookMotionScale(options, game::LookDevice::Touch), Vector2(1, 0.25f));
  EXPECT_EQ(game::LookMotionScale(options, game::LookDevice::Pad), Vector2(1, 0.75f));
  int pads = 0;
  // No frame has run since the slider moved, so the pads must have been given their scale as part
  // of that change. Returning true keeps the walk going through the rest of the objects.
  world.VisitObjects([&pads](GameObject& object) {
    if (auto* pad = object.GetComponent<rig::TouchPad>()) {
      ++pads;
      EXPECT_EQ(pad->axisScale, Vector2(1, 0.25f)) << object.name();
    }
    return true;
  });
  // Without this count the test would pass on a scene with no look pad, as the check inside the
  // walk would never run.
  EXPECT_GT(pads, 0) << "the rig has a look pad";
}

// A hub played past its menu: Continue, the shops closed, the player armed.
class InPlay : public ::testing::Test {
protected:
  // The stored progress is what puts CONTINUE on the title, and SetUp's first click needs it
  // there.
  InPlay() : hub(WithProgress) {}
  void SetUp() override {
    ASSERT_TRUE(hub.Click("CONTINUE"));
    // Tries both shops' Done buttons each round, ignoring the result, because a shop may not be
    // open yet or may already be closed. Each round runs at least one frame, and the limit of 1800
    // rounds ends the wait if play never begins.
    for (int i = 0; i < 60 * 30 && !hub.Shown("TouchRig/TouchControls/Button-Pause"); ++i) {
      hub.game.Frames(1);
      hub.Click("UpgradeShop/MainUpgradeShop/Done");
      hub.Click("WeaponShop/WeaponMenu/Done");
    }
    // Turns a wait that ran out into a clear failure here, before the tests go on to use the pause
    // button.
    ASSERT_TRUE(hub.Shown("TouchRig/TouchControls/Button-Pause")) << "play begins after the shops";
    hub.game.Seconds(0.5f);
  }
  fw::LocalPlayer& Player() { return *fw::LocalPlayer::Of(hub.game.world); }
  // Needs the pause button on screen, which SetUp has made sure of. It asks the button itself and
  // does not click, because a click at that place may be answered by the resume button instead.
  bool PauseButtonPressable() {
    return hub.game.world.Find("TouchRig/TouchControls/Button-Pause")->GetComponent<Button>()->IsInteractable();
  }
  Hub hub;
};

TEST_F(InPlay, ThePauseButtonPausesAndTheSameButtonResumes) {
  ASSERT_FALSE(Player().paused());
  ASSERT_TRUE(hub.Click("TouchRig/TouchControls/Button-Pause"));
  EXPECT_TRUE(Player().paused());
  EXPECT_TRUE(hub.Shown("HUD/PlayMenus/PauseMenu"));
  EXPECT_FALSE(hub.Shown("HUD/OtherUI")) << "paused: the HUD goes";
  EXPECT_FALSE(PauseButtonPressable()) << "a second press cannot pause twice";
  ASSERT_TRUE(hub.Shown("TouchRig/TouchControls/Button-Pause/Resume")) << "the button stays, as a resume button";
  hub.game.Seconds(1);
  EXPECT_TRUE(Player().paused()) << "the game stays paused until asked";

  // The pause button takes no presses now, so the click at its centre must reach the Resume object
  // shown there.
  ASSERT_TRUE(hub.Click("TouchRig/TouchControls/Button-Pause"));  // the same place on the screen
  EXPECT_FALSE(Player().paused());
  EXPECT_FALSE(hub.Shown("HUD/PlayMenus/PauseMenu"));
  // Play resumes at once, as checked above, but the input and the pause button are only looked at
  // after a moment of game time.
  hub.game.Seconds(0.2f);
  EXPECT_TRUE(Player().GetComponent<game::TouchInputBridge>()->enabled());
  EXPECT_FALSE(hub.Shown("TouchRig/TouchControls/Button-Pause/Resume"));
  EXPECT_TRUE(PauseButtonPressable());
}

TEST_F(InPlay, TheRigsPauseControlOpensAndClosesThePausePanel) {
  rig::Controls& rig = rig::Controls::Of(hub.game.world);
  // The control is held over a frame so that the game sees it down, then let go for a frame.
  // Without the release, the second press below would be one long hold and not a new press.
  rig.PressButton("Pause");
  hub.game.Frames(1);
  rig.ReleaseButton("Pause");
  hub.game.Frames(1);
  EXPECT_TRUE(Player().paused());
  EXPECT_TRUE(hub.Shown("HUD/PlayMenus/PauseMenu")) << "Escape or Start pauses through the game manager, with the panel";
  rig.PressButton("Pause");
  hub.game.Frames(1);
  rig.ReleaseButton("Pause");
  hub.game.Seconds(0.2f);
  EXPECT_FALSE(Player().paused());
  EXPECT_FALSE(hub.Shown("HUD/PlayMenus/PauseMenu"));
}

TEST_F(InPlay, AGamePausedByADialogIsNotPausedOverByTheButton) {
  // Pauses through the manager alone, so the game stands still without the pause panel having been
  // opened.
  GameWorld::Manager().PauseGame();  // as the weapon menu or a rune's description does
  hub.game.Frames(1);
  EXPECT_FALSE(PauseButtonPressable());
  // The button and the rig's control are two ways to the same pause, so both are tried: the first
  // must not be pressable, and the second must not bring up the panel.
  rig::Controls::Of(hub.game.world).PressButton("Pause");
  hub.game.Frames(1);
  EXPECT_FALSE(hub.Shown("HUD/PlayMenus/PauseMenu")) << "the dialog that paused answers for the pause";
}

TEST_F(InPlay, WithoutAPausePanelThePauseButtonPausesNothing) {
  // The argument makes the search take in hidden objects, which the panel is until a pause shows
  // it.
  auto* panel = hub.game.world.FindObjectOfType<game::MyPauseMenu>(true);  // hidden until a pause
  ASSERT_NE(panel, nullptr);
  hub.game.world.Destroy(panel->gameObject());
  hub.game.Frames(1);
  // The click itself must still land. The button stays pressable, and it is the pausing that has
  // to be held back when there is no panel.
  ASSERT_TRUE(hub.Click("TouchRig/TouchControls/Button-Pause"));
  EXPECT_FALSE(Player().paused()) << "nothing on screen could resume it";
}

TEST_F(InPlay, ThePausePanelsMainMenuSavesAndShowsTheTitle) {
  game::GameManager& manager = GameWorld::Manager();
  // Set on the running manager only, while the store still holds 500 from WithProgress. Reading
  // 777 from the store later proves that leaving for the title saved it.
  manager.totalOrbsGathered = 777;
  manager.hasPlusDamageRune = true;
  // Starts as true so that the check below can see it cleared. Left set, it would stand against
  // the title being shown again after the reload.
  manager.skipMainMenu = true;
  ASSERT_TRUE(hub.Click("TouchRig/TouchControls/Button-Pause"));
  ASSERT_TRUE(hub.Click("HUD/PlayMenus/PauseMenu/Panel/Options"));
  EXPECT_TRUE(hub.Shown("HUD/PlayMenus/PauseMenu/Options")) << "the options open over the pause panel";
  // The options lie over the pause panel, so they are closed before the panel's own MainMenu
  // button is clicked.
  ASSERT_TRUE(hub.Click("HUD/PlayMenus/PauseMenu/Options/Panel/Back"));
  ASSERT_TRUE(hub.Click("HUD/PlayMenus/PauseMenu/Panel/MainMenu"));
  EXPECT_EQ(hub.stored().GetInt("TotalOrbsGathered"), 777) << "saved on the way";
  EXPECT_FALSE(manager.skipMainMenu);
  EXPECT_FALSE(Player().paused());
  hub.game.Frames(2);
  EXPECT_EQ(hub.game.world.activeScene().name, "SpawnRoom");
  EXPECT_TRUE(hub.Shown("MainMenu/ButtonGroup/CONTINUE")) << "the title is back, with Continue";
  // Read through the reference taken before the scene was loaded again, so the manager and its run
  // state have to outlive the change of scene.
  EXPECT_TRUE(manager.hasPlusDamageRune) << "runes are not cleared";
  EXPECT_EQ(manager.totalOrbsGathered, 777);
}

TEST(StoredOptions, BadValuesGoBackToTheirDefaultsWithOneLineEach) {
  struct Case {
    const char* key;
    std::function<void(SettingsStore&)> store;
    std::function<bool(const SettingsStore&)> repaired;  // holds the default afterwards
  };
  // Two kinds of bad value appear: one out of range, such as a volume of -1, and one of the wrong
  // type. An integer 1 for Volume or 90 for FieldOfView is bad for its type alone. Checks for a
  // default of 0 read with a fallback of -1, so they need the default to be written and not just
  // the key removed.
  const Case cases[] = {
      {"Sensitivity", [](SettingsStore& s) { s.SetFloat("Sensitivity", 500); },
       [](const SettingsStore& s) { return s.GetFloat("Sensitivity") == 2.0f; }},
      {"Sensitivity", [](SettingsStore& s) { s.SetString("Sensitivity", "fast"); },
       [](const SettingsStore& s) { return s.GetFloat("Sensitivity") == 2.0f; }},
      {"Volume", [](SettingsStore& s) { s.SetFloat("Volume", -1); },
       [](const SettingsStore& s) { return s.GetFloat("Volume") == 0.5f; }},
      {"Volume", [](SettingsStore& s) { s.SetInt("Volume", 1); },
       [](const SettingsStore& s) { return s.GetFloat("Volume") == 0.5f; }},
      {"SoundOn", [](SettingsStore& s) { s.SetInt("SoundOn", 7); },
       [](const SettingsStore& s) { return s.GetInt("SoundOn") == 1; }},
      {"ControlScheme", [](SettingsStore& s) { s.SetFloat("ControlScheme", 1); },
       [](const SettingsStore& s) { return s.GetInt("ControlScheme", -1) == 0; }},
      {"Difficulty", [](SettingsStore& s) { s.SetInt("Difficulty", 12); },
       [](const SettingsStore& s) { return s.GetInt("Difficulty") == 1; }},
      {"GamePlayTutorialPhase", [](SettingsStore& s) { s.SetInt("GamePlayTutorialPhase", -4); },
       [](const SettingsStore& s) { return s.GetInt("GamePlayTutorialPhase") == 3; }},
      {"FieldOfView", [](SettingsStore& s) { s.SetFloat("FieldOfView", 170); },
       [](const SettingsStore& s) { return s.GetFloat("FieldOfView") == 60.0f; }},
      {"FieldOfView", [](SettingsStore& s) { s.SetInt("FieldOfView", 90); },
       [](const SettingsStore& s) { return s.GetFloat("FieldOfView") == 60.0f; }},
      {"InvertLook", [](SettingsStore& s) { s.SetInt("InvertLook", 2); },
       [](const SettingsStore& s) { return s.GetInt("InvertLook", -1) == 0; }},
      {"VerticalLookScale", [](SettingsStore& s) { s.SetFloat("VerticalLookScale", 0); },
       [](const SettingsStore& s) { return s.GetFloat("VerticalLookScale") == 1.0f; }},
      {"PadHorizontalLookScale", [](SettingsStore& s) { s.SetFloat("PadHorizontalLookScale", 9); },
       [](const SettingsStore& s) { return s.GetFloat("PadHorizontalLookScale") == 1.0f; }},
      {"TouchVerticalLookScale", [](SettingsStore& s) { s.SetString("TouchVerticalLookScale", "fast"); },
       [](const SettingsStore& s) { return s.GetFloat("TouchVerticalLookScale") == 1.0f; }},
      {"UIScale", [](SettingsStore& s) { s.SetString("UIScale", "big"); },
       [](const SettingsStore& s) { return s.GetFloat("UIScale") == 1.0f; }},
      {"FrameCap", [](SettingsStore& s) { s.SetInt("FrameCap", -30); },
       [](const SettingsStore& s) { return s.GetInt("FrameCap") == 60; }},
      {"TouchControls", [](SettingsStore& s) { s.SetInt("TouchControls", 3); },
       [](const SettingsStore& s) { return s.GetInt("TouchControls", -1) == 0; }},
      {"ResolutionScale", [](SettingsStore& s) { s.SetInt("ResolutionScale", 7); },
       [](const SettingsStore& s) { return s.GetInt("ResolutionScale", -1) == 0; }},
      {"ResolutionScale", [](SettingsStore& s) { s.SetInt("ResolutionScale", 101); },
       [](const SettingsStore& s) { return s.GetInt("ResolutionScale", -1) == 0; }},
      {"ResolutionScale", [](SettingsStore& s) { s.SetFloat("ResolutionScale", 0.5f); },
       [](const SettingsStore& s) { return s.GetInt("ResolutionScale", -1) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new store for each case leaves the one bad value as the only thing in it, so the count of
    // repairs and the count of lines must both be exactly 1.
    auto stored = SettingsStore::OpenInMemory();
    c.store(*stored);
    std::ostringstream problems;
    EXPECT_EQ(game::RepairStoredOptions(*stored, problems), 1);
    EXPECT_TRUE(c.repaired(*stored));
    const std::string said = problems.str();
    // The key is looked for within its quotes, so a message that names a longer key containing
    // this one does not pass.
    EXPECT_NE(said.find(std::string("\"") + c.key + "\""), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  // Sound values and absent keys are left alone, and nothing is said.
  auto stored = SettingsStore::OpenInMemory();
  // Values near or at the ends that must still be accepted: a low sensitivity, full volume stored
  // as a float, and the highest difficulty, 4.
  stored->SetFloat("Sensitivity", 0.1f);
  stored->SetFloat("Volume", 1);
  stored->SetInt("Difficulty", 4);
  stored->SetInt("ResolutionScale", 0);  // automatic, below the fixed scales' range
  std::ostringstream problems;
  EXPECT_EQ(game::RepairStoredOptions(*stored, problems), 0);
  EXPECT_TRUE(problems.str().empty());
  // A missing key must stay missing. The repair does not fill in defaults for options that were
  // never stored.
  EXPECT_FALSE(stored->HasKey("SoundOn"));
  EXPECT_FLOAT_EQ(stored->GetFloat("Sensitivity"), 0.1f);
}

TEST(StoredOptions, TheGameStartsWithTheRepairedValues) {
  // Both values are far out of range and go back to their defaults: 99 becomes 1, which is Easy,
  // and a volume of 3 becomes 0.5. The repair must come before the manager and the audio read the
  // store.
  Hub hub([](SettingsStore& s) {
    s.SetInt("Difficulty", 99);
    s.SetFloat("Volume", 3);
  });
  EXPECT_EQ(GameWorld::Manager().selectedDifficulty, game::Difficulty::Easy);
  EXPECT_FLOAT_EQ(AudioSystem::Of(hub.game.world).masterVolume(), 0.5f);
}

TEST(KeyBindingsMenu, EveryBindableActionHasARowThatListensForIt) {
  Hub hub(Accepted);
  ASSERT_TRUE(hub.Click("MainMenu/ButtonGroup/OPTIONS"));
  ASSERT_TRUE(hub.Click("MainMenu/Options/Panel/Keys"));
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(hub.game.world);
  // Walks the rig's own table of actions, so an action added there without a row of the same name
  // in the menu fails here.
  for (const rig::KeyAction& action : rig::KeyActions()) {
    const std::string row = "MainMenu/Options/KeyBindings/Panel/List/" + std::string(action.name);
    ASSERT_TRUE(hub.Click(row.c_str())) << "no row to press for " << action.name;
    EXPECT_EQ(layout.listeningFor, action.name);
    // Ends the listening without binding a key, so the next row starts with nothing being listened
    // for and the bindings stay as they were.
    layout.Cancel();
  }
}

TEST(KeyBindingsMenu, AnActionAKeyWasTakenFromTurnsRedAndIsNamedUntilItHasAKeyAgain) {
  // Built by hand in a bare world, with just the shape the menu looks for: a list whose children
  // are named after actions, each with a Label below it.
  World world;
  GameObject* screen = world.CreateObject("KeyBindings");
  GameObject* list = world.CreateObject("List", &screen->transform());
  const auto row = [&](const char* action) {
    GameObject* o = world.CreateObject(action, &list->transform());
    return world.CreateObject("Label", &o->transform())->AddComponent<Text>();
  };
  Text* reload = row("Reload");
  Text* jump = row("Jump");
  auto* menu = screen->AddComponent<game::KeyBindingsMenu>();
  menu->list.Reset(list);
  menu->status.Reset(world.CreateObject("Status", &screen->transform())->AddComponent<Text>());
  world.RunFrame(16'666'667);
  // Taken after the first frame, once the menu has drawn its rows, so it is the colour of a row
  // whose action has a key.
  const Color normal = reload->color;
  EXPECT_EQ(reload->text, "RELOAD: R");

  menu->Listen("Jump");
  world.RunFrame(16'666'667);
  EXPECT_EQ(jump->text, "JUMP: PRESS A KEY");
  // A key serves one action at a time. R goes to Jump, which is listening, and is taken from
  // Reload, which is left with none until it is given another.
  rig::KeyboardLayout::Of(world).TakeKey(world, "R");  // what the window does with the next key
  world.RunFrame(16'666'667);
  EXPECT_EQ(jump->text, "JUMP: R");
  EXPECT_EQ(reload->text, "RELOAD: NONE");
  EXPECT_NE(reload->color, normal) << "the action that lost its key stands out";
  EXPECT_EQ(menu->status->text, "THAT KEY WAS RELOAD'S: GIVE RELOAD A NEW ONE");

  // Giving Reload a key again must undo all the signs of the loss by the next frame: the label,
  // the colour and the status line, which goes back to its usual instruction.
  menu->Listen("Reload");
  rig::KeyboardLayout::Of(world).TakeKey(world, "T");
  world.RunFrame(16'666'667);
  EXPECT_EQ(reload->text, "RELOAD: T");
  EXPECT_EQ(reload->color, normal);
  EXPECT_EQ(menu->status->text, "CLICK AN ACTION, THEN PRESS ITS NEW KEY OR MOUSE BUTTON");
}

void ConsentScene(World& w, const char* key) {
  auto* menu = w.CreateObject("Consent")->AddComponent<game::PolicyMenu>();
  menu->policyKey = key;
  menu->privacyPolicyAddress = "https://www.example.com/privacy";
}

// Registers a scene built in code, loads it and gives the menu two frames to open its dialog. Null
// means that no dialog was opened. The scene keeps the key as a bare pointer, so it must outlive
// the world; the callers pass string literals.
GameObject* ConsentShown(GameWorld& game, const char* key) {
  game.scenes().code["Consent"] = [key](World& w) { ConsentScene(w, key); };
  game.Load("Consent");
  game.Frames(2);
  return game.world.Find(services::ConsentDialog::kObjectName);
}

TEST(PolicyMenuConsent, OpensTheDialogUntilItIsClosedOnce) {
  GameWorld first;
  GameObject* dialog = ConsentShown(first, "TermsSeen");
  ASSERT_NE(dialog, nullptr);
  auto* consent = dialog->GetComponent<services::ConsentDialog>();
  EXPECT_EQ(consent->privacyPolicyAddress, "https://www.example.com/privacy");
  EXPECT_EQ(consent->termsAddress, consent->privacyPolicyAddress) << "both links lead to the policy";
  // Showing the dialog must not count as an answer. Only Close, called next, may write the 1.
  EXPECT_EQ(first.world.settings().GetInt("TermsSeen"), 0) << "not answered yet";
  consent->Close();
  EXPECT_EQ(first.world.settings().GetInt("TermsSeen"), 1);

  // Stands for a later launch by storing the answer beforehand. The store is moved into the world,
  // which owns it from then on, so it cannot be used through this variable afterwards.
  auto stored = SettingsStore::OpenInMemory();
  stored->SetInt("TermsSeen", 1);
  GameWorld later(std::move(stored));
  EXPECT_EQ(ConsentShown(later, "TermsSeen"), nullptr) << "closed once, never asked again";
  GameWorld keyless;
  EXPECT_EQ(ConsentShown(keyless, ""), nullptr) << "no key to remember the answer by: nothing is asked";
}

}  // namespace
