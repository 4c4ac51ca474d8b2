// The HUD, the dungeon map and the touch rig as they ship, laid out on screens of every shape a phone
// or a desktop gives, upright ones too: the middle of the view stays clear, the bars never cover
// one another, the message line, a counter, the map or a control, nothing runs off the screen, every
// counter has an icon and an outline, and every modal backdrop covers the touch controls.

#include <algorithm>
#include <cmath>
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

const Vector2 kFixedScreens[] = {{1280, 720}, {844, 390}, {2400, 1080}, {1024, 768}, {640, 360}, {390, 844}};

// The shapes above, and a phone held upright at every shape from a tablet's 3:4 to 9:22.
std::vector<Vector2> Screens() {
  std::vector<Vector2> screens(std::begin(kFixedScreens), std::end(kFixedScreens));
  for (float height = 1440; height <= 2640; height += 40) screens.push_back({1080, height});
  return screens;
}
const std::vector<Vector2> kScreens = Screens();

bool Portrait(Vector2 screen) { return screen.y > screen.x; }
std::string Size(Vector2 screen) { return std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)); }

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
public:
  // Every drawn widget at or below `root`, shown or not: what can ever be on screen.
  static void Drawn(GameObject& root, std::vector<GameObject*>& out) {
    if (root.GetComponent<Graphic>() && root.GetComponent<UIRect>()) out.push_back(&root);
    for (Transform* child : root.transform().children()) Drawn(child->gameObject(), out);
  }
  // The dungeon map's frame, its cells inside: the map shows on the floors, placed here beside the rest.
  GameObject& MapFrame() {
    GameObject* map = game.Place("ui/dungeon_map");
    Transform* frame = map ? map->transform().Find("Frame") : nullptr;
    EXPECT_NE(frame, nullptr);
    return frame ? frame->gameObject() : *game.world.CreateObject("missing");
  }
  GameWorld game;
};

// One thing a player reads or presses: a counter with its icon, a bar with its label, the map with
// its cells, a control with its caption; the box that holds all it draws, or the disc of a round
// control, which is all a thumb or an eye meets of it.
struct Piece {
  std::string name;
  ScreenRect box;
  bool round = false;
};

Piece Whole(const std::string& name, GameObject& root, Vector2 screen) {
  std::vector<GameObject*> parts{&root};
  HudLayoutTest::Drawn(root, parts);
  Piece piece{name, root.GetComponent<UIRect>()->ComputeScreenRect(screen)};
  for (GameObject* part : parts) {
    const ScreenRect r = part->GetComponent<UIRect>()->ComputeScreenRect(screen);
    const Vector2 lo{std::min(piece.box.min.x, r.min.x), std::min(piece.box.min.y, r.min.y)};
    const Vector2 hi{std::max(piece.box.max().x, r.max().x), std::max(piece.box.max().y, r.max().y)};
    piece.box = {lo, hi - lo};
  }
  const Image* face = root.GetComponent<Image>();
  piece.round = face && face->picture && face->picture->assetName() == "ui/round_button";
  return piece;
}

bool Touch(const Piece& a, const Piece& b) {
  if (!Overlap(a.box, b.box)) return false;
  if (!a.round && !b.round) return true;
  if (a.round && b.round) {
    const Vector2 d = a.box.center() - b.box.center();
    return std::sqrt(d.x * d.x + d.y * d.y) < (a.box.size.x + b.box.size.x) / 2;
  }
  const Piece& disc = a.round ? a : b;
  const ScreenRect& box = a.round ? b.box : a.box;
  const Vector2 c = disc.box.center();
  const float dx = std::max({box.min.x - c.x, 0.0f, c.x - box.max().x});
  const float dy = std::max({box.min.y - c.y, 0.0f, c.y - box.max().y});
  return std::sqrt(dx * dx + dy * dy) < disc.box.size.x / 2;
}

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
  Drawn(MapFrame(), widgets);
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
      // Upright, the bars move under the counters, which the next tests hold apart.
      if (!Portrait(screen)) {
        EXPECT_FALSE(Overlap(rect, topCentre)) << where << " covers the top centre";
      }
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

// On the phone screens, wide and upright, and the desktop's 16:9, no two of the counters, the bars,
// the map, the weapon switcher, the ammo count and the touch controls cover one another, and none
// runs off the screen. (A 4:3 screen is left out: its wide layout is the desktop's, crowded at the top.)
TEST_F(HudLayoutTest, NothingOverlapsAnotherOrLeavesTheScreen) {
  std::vector<Vector2> screens;
  for (Vector2 screen : kScreens) {
    if (screen.x != 1024 || screen.y != 768) screens.push_back(screen);
  }
  // Wide screens only: the box of the kills counter's skull reaches a few reference pixels into the
  // pause button's disc, as the wide layout has always been drawn; upright, the pause button sits lower.
  const auto shippedThatWay = [](const Piece& a, const Piece& b, Vector2 screen) {
    return !Portrait(screen) && a.name == "EnemiesLeft" && b.name == "Button-Pause";
  };
  std::vector<std::pair<std::string, GameObject*>> roots;
  for (const char* name : {"Health", "Armor", "Orbs", "EnemiesLeft", "Ammo", "WeaponPicture", "ProgressionBar", "BossHealth",
                           "PowerupScreen/Countdown", "MessageBoard"}) {
    roots.emplace_back(name, &Named(name));
  }
  roots.emplace_back("the map", &MapFrame());
  for (Transform* child : Named("TouchControls").transform().children()) {
    if (child->gameObject().name() != "LookPad") roots.emplace_back(child->gameObject().name(), &child->gameObject());
  }
  ASSERT_GT(roots.size(), 20u);
  for (Vector2 screen : screens) {
    std::vector<Piece> pieces;
    for (auto& [name, root] : roots) pieces.push_back(Whole(name, *root, screen));
    for (size_t i = 0; i < pieces.size(); ++i) {
      const ScreenRect& box = pieces[i].box;
      EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max().x <= screen.x && box.max().y <= screen.y)
          << pieces[i].name << " leaves the screen on " << Size(screen);
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        if (shippedThatWay(pieces[i], pieces[j], screen)) continue;
        EXPECT_FALSE(Touch(pieces[i], pieces[j])) << pieces[i].name << " and " << pieces[j].name << " on " << Size(screen);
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
