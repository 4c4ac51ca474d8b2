// The HUD and the touch rig as they ship, laid out on screens of four shapes: the middle of the view
// stays clear, the bars at the top centre never cover one another or the message line, every
// counter has an icon and an outline, and every modal backdrop covers the touch controls.

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/common/find_including_hidden.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

const Vector2 kScreens[] = {{1280, 720}, {844, 390}, {2400, 1080}, {1024, 768}};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class HudLayoutTest : public ::testing::Test {
protected:
  void SetUp() override { game.Load("SpawnRoom"); }
  // An object by name, hidden or not; "Root/Child" looks the rest of the path up below it.
  GameObject& Named(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* found = game::FindIncludingHidden(game.world, path.substr(0, slash));
    if (found && slash != std::string::npos) {
      Transform* below = found->transform().Find(path.substr(slash + 1));
      found = below ? &below->gameObject() : nullptr;
    }
    EXPECT_NE(found, nullptr) << path;
    return found ? *found : *game.world.CreateObject("missing");
  }
  // Every drawn widget at or below `root`, shown or not: what can ever be on screen.
  static void Drawn(GameObject& root, std::vector<GameObject*>& out) {
    if (root.GetComponent<Graphic>() && root.GetComponent<UIRect>()) out.push_back(&root);
    for (Transform* child : root.transform().children()) Drawn(child->gameObject(), out);
  }
  GameWorld game;
};

// Neither the middle of the view nor the top centre, where the floor bar, the boss bar and the
// power-up count-down sit, is covered by a counter or a touch control.
TEST_F(HudLayoutTest, NoCounterOrControlCoversTheMiddleOfTheViewOrTheTopCentre) {
  std::vector<GameObject*> widgets;
  for (Transform* child : Named("OtherUI").transform().children()) {
    const std::string& name = child->gameObject().name();
    if (name != "CrossHair" && name != "ProgressionBar") Drawn(child->gameObject(), widgets);
  }
  for (Transform* child : Named("TouchControls").transform().children()) {
    // The look pad is an invisible half of the screen that takes a thumb anywhere on it.
    if (child->gameObject().name() != "LookPad") Drawn(child->gameObject(), widgets);
  }
  Drawn(Named("EnemiesLeft"), widgets);
  ASSERT_GT(widgets.size(), 20u);
  for (Vector2 screen : kScreens) {
    // Around the crosshair, where the enemies are: the middle two fifths across, from 40% to 80% up.
    const ScreenRect middle{{screen.x * 0.3f, screen.y * 0.4f}, {screen.x * 0.4f, screen.y * 0.4f}};
    const ScreenRect topCentre{{screen.x * 0.35f, screen.y * 0.8f}, {screen.x * 0.3f, screen.y * 0.2f}};
    for (GameObject* widget : widgets) {
      const ScreenRect rect = widget->GetComponent<UIRect>()->ComputeScreenRect(screen);
      const std::string where = widget->name() + " under " + widget->transform().parent()->gameObject().name() + " on " +
                                std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
      EXPECT_FALSE(Overlap(rect, middle)) << where << " covers the middle";
      EXPECT_FALSE(Overlap(rect, topCentre)) << where << " covers the top centre";
    }
  }
}

TEST_F(HudLayoutTest, TheTopBarsAndTheMessageLineStackWithoutOverlapping) {
  const char* bars[] = {"ProgressionBar", "BossHealth", "PowerupScreen/Countdown", "MessageBoard"};
  for (Vector2 screen : kScreens) {
    std::vector<ScreenRect> rects;
    for (const char* bar : bars) {
      std::vector<GameObject*> parts;
      Drawn(Named(bar), parts);
      if (std::string(bar) == "ProgressionBar") parts = {&Named(bar)};  // its markers sit inside it
      ScreenRect whole = Named(bar).GetComponent<UIRect>()->ComputeScreenRect(screen);
      for (GameObject* part : parts) {
        const ScreenRect r = part->GetComponent<UIRect>()->ComputeScreenRect(screen);
        const Vector2 lo{std::min(whole.min.x, r.min.x), std::min(whole.min.y, r.min.y)};
        const Vector2 hi{std::max(whole.max().x, r.max().x), std::max(whole.max().y, r.max().y)};
        whole = {lo, hi - lo};
      }
      rects.push_back(whole);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << bars[i] << " and " << bars[j] << " on " << screen.x << "x" << screen.y;
      }
    }
  }
}

TEST_F(HudLayoutTest, EveryCounterHasAnIconAndAnOutlineThatReadOnAnyFloor) {
  for (const char* counter : {"Health", "Armor", "Orbs", "EnemiesLeft"}) {
    SCOPED_TRACE(counter);
    GameObject& object = Named(counter);
    const Text* text = object.GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->outline, 0);
    const Image* icon = object.GetComponentInChildren<Image>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->picture) << "an icon beside the number";
  }
  EXPECT_GT(Named("Ammo").GetComponent<Text>()->outline, 0);
  const Text* floorLabel = Named("ProgressionBar").GetComponentInChildren<Text>(true);
  ASSERT_NE(floorLabel, nullptr) << "the floor bar is labelled";
  EXPECT_EQ(floorLabel->text, "FLOOR");
}

TEST_F(HudLayoutTest, EveryModalBackdropCoversTheTouchControls) {
  const int rig = Named("TouchRig").GetComponent<Canvas>()->sortingOrder;
  EXPECT_GT(rig, Named("HUD").GetComponent<Canvas>()->sortingOrder) << "the controls over the counters";
  for (const char* modal : {"SpawnEffect", "LoadingScreen", "RuneDescription", "OfferingMenu", "RewardFailed", "WeaponMenu",
                            "UpgradeShop", "WeaponShop"}) {
    const Canvas* canvas = Named(modal).GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr) << modal << " has a canvas of its own";
    EXPECT_GT(canvas->sortingOrder, rig) << modal;
  }
}

}  // namespace
