// The first-run tutorial on the shipped first floor: its steps follow the first fight, pause the
// game for the portal's explanation, and are stored as they are taken.

#include <gtest/gtest.h>

#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "framework/player/local_player.h"
#include "game/menus/game_play_tutorial.h"
#include "game_fixture.h"

namespace {

using namespace gametest;
using game::GamePlayTutorialPhases;

constexpr const char* kTutorial = "HUD/PlayMenus/GamePlayTutorial";
constexpr const char* kControls = "HUD/PlayMenus/GamePlayTutorial/ControlsExplanation";
constexpr const char* kPortal = "HUD/PlayMenus/GamePlayTutorial/PortalTutorial";

// Builds the game on settings that already hold the phase, then loads the scene and runs three
// frames, so a test begins once the tutorial has decided what to show.
class Tutorial {
public:
  // A launch with that phase stored (none: never stored), straight into the scene.
  explicit Tutorial(int storedPhase, const char* scene = "Floor") : game(Stored(storedPhase)) {
    game.Load(scene);
    game.Frames(3);
  }
  GameWorld game;

  // Find passes over hidden objects, so a non-null result means shown, not merely present.
  bool Shown(const char* path) { return game.world.Find(path) != nullptr; }
  // The default of -1 is no phase, so a key never written cannot pass for phase 0. This reads what
  // is stored, while Phase reads the manager's live value.
  int StoredPhase() { return game.world.settings().GetInt("GamePlayTutorialPhase", -1); }
  GamePlayTutorialPhases Phase() { return GameWorld::Manager().gamePlayTutorialPhase; }
  bool Paused() { return fw::LocalPlayer::Of(game.world)->paused(); }
  // The two frames let the tutorial react to the change before a test looks.
  void Fight(bool on) {
    GameWorld::Manager().SetInCombat(on);
    game.Frames(2);
  }

private:
  static std::unique_ptr<SettingsStore> Stored(int phase) {
    // A negative phase writes nothing: an absent key is a case of its own, and differs from a
    // stored 0 by showing no tutorial.
    auto store = SettingsStore::OpenInMemory();
    if (phase >= 0) store->SetInt("GamePlayTutorialPhase", phase);
    return store;
  }
};

constexpr int kNeverStored = -1;

TEST(GamePlayTutorial, OnActivationShowsWhatItsStepCalls) {
  struct Case {
    int stored;
    const char* scene;
    bool tutorialShown, controlsShown;
  };
  const Case cases[] = {
      {kNeverStored, "Floor", false, false},  // a first launch without a new game: finished
      {0, "Floor", true, true},               // a new game: the controls are explained
      {1, "Floor", true, false},              // cut short in the first fight
      {2, "Floor", true, false},              // cut short at the portal's explanation
      {3, "Floor", false, false},
      {0, "SpawnRoom", false, false},         // the hub has no fights to teach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " on " + c.scene);
    Tutorial t(c.stored, c.scene);
    EXPECT_EQ(t.Shown(kTutorial), c.tutorialShown);
    EXPECT_EQ(t.Shown(kControls), c.controlsShown);
    EXPECT_FALSE(t.Shown(kPortal)) << "the portal waits for a fight's end";
  }
}

TEST(GamePlayTutorial, StepsThroughTheFirstFightAndStoresEachStep) {
  Tutorial t(0);
  t.game.Seconds(1);
  EXPECT_TRUE(t.Shown(kControls)) << "the controls stay explained until a fight";
  EXPECT_EQ(t.StoredPhase(), 0);

  // Entering the fight moves the stored phase from 0 to 1, leaving it from 1 to 2, and closing the
  // panel from 2 to 3. Reading the settings at each step shows that an interrupted run could
  // resume there.
  t.Fight(true);
  EXPECT_FALSE(t.Shown(kControls));
  EXPECT_EQ(t.StoredPhase(), 1);
  EXPECT_EQ(t.Phase(), GamePlayTutorialPhases::EnteredFight);
  EXPECT_FALSE(t.Paused());

  t.Fight(false);
  EXPECT_TRUE(t.Paused()) << "the fight's end pauses for the portal's explanation";
  EXPECT_TRUE(t.Shown(kPortal));
  EXPECT_EQ(t.StoredPhase(), 2);
  t.game.Seconds(1);
  EXPECT_EQ(t.StoredPhase(), 2) << "it waits for the panel to be closed";

  GameObject* close = t.game.world.Find(std::string(kPortal) + "/Close");
  ASSERT_NE(close, nullptr);
  const Vector2 screen(1280, 720);
  // The click goes to the button's centre on the screen, not to a handler, so Close has to be
  // reachable there. Position and click must use the same screen size.
  ASSERT_NE(UIClick(t.game.world, close->GetComponent<UIRect>()->ComputeScreenRect(screen).center(), screen), nullptr);
  t.game.Seconds(0.5f);
  EXPECT_FALSE(t.Shown(kPortal));
  EXPECT_FALSE(t.Paused()) << "closing the explanation resumes the game";
  EXPECT_EQ(t.StoredPhase(), 3);
  EXPECT_EQ(t.Phase(), GamePlayTutorialPhases::Finished);

  // A whole further fight is played, because the pause came at the end of one, not at its start.
  t.Fight(true);
  t.Fight(false);
  EXPECT_FALSE(t.Paused()) << "finished for good: later fights pause nothing";
}

TEST(GamePlayTutorial, ACutShortTutorialExplainsThePortalAfterTheNextFight) {
  Tutorial t(1);
  EXPECT_EQ(t.Phase(), GamePlayTutorialPhases::EnteredFight);
  // Phase 1 alone does not bring up the portal panel: a fight has to be entered and left again.
  t.Fight(true);
  EXPECT_FALSE(t.Shown(kPortal));
  t.Fight(false);
  EXPECT_TRUE(t.Shown(kPortal));
  EXPECT_TRUE(t.Paused());
  EXPECT_EQ(t.StoredPhase(), 2);
}

TEST(GamePlayTutorial, ANewGameAfterAFinishedTutorialShowsItAgain) {
  Tutorial t(3);
  EXPECT_FALSE(t.Shown(kTutorial));
  // The tutorial is hidden at this point, so a new game has to bring it back as well as set the
  // stored phase from 3 to 0.
  GameWorld::Manager().BeginNewGame();
  t.game.Frames(3);
  EXPECT_EQ(t.StoredPhase(), 0);
  EXPECT_TRUE(t.Shown(kControls));
}

}  // namespace
