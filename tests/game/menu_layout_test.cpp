// Every menu, shop and dialog of the shipped content on a phone held either way and on a small
// landscape screen: each control lies whole on the screen, and no two controls of one panel
// overlap, so each can be seen and pressed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

// A root object by name, shown or not.
GameObject* Root(World& world, const std::string& name) {
  GameObject* found = nullptr;
  world.VisitObjects([&](GameObject& o) {
    if (o.transform().parent() || o.name() != name) return true;
    found = &o;
    return false;
  });
  return found;
}

// The object at `path` from a root of the scene, shown with everything on the way to it.
GameObject* Show(World& world, const std::string& path) {
  const size_t slash = path.find('/');
  GameObject* root = Root(world, path.substr(0, slash));
  if (!root) return nullptr;
  root->SetActive(true);
  Transform* at = &root->transform();
  size_t begin = slash;
  while (begin != std::string::npos) {
    const size_t end = path.find('/', begin + 1);
    at = at->Find(path.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1));
    if (!at) return nullptr;
    at->gameObject().SetActive(true);
    begin = end;
  }
  return &at->gameObject();
}

bool Inside(const ScreenRect& rect, Vector2 screen) {
  constexpr float kSlack = 1;
  return rect.min.x >= -kSlack && rect.min.y >= -kSlack && rect.max().x <= screen.x + kSlack &&
         rect.max().y <= screen.y + kSlack;
}

float OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool Below(const GameObject& child, const GameObject& ancestor) {
  for (const Transform* t = child.transform().parent(); t; t = t->parent()) {
    if (&t->gameObject() == &ancestor) return true;
  }
  return false;
}

void ExpectPanelHolds(GameObject& panel, Vector2 screen) {
  std::vector<Selectable*> controls;
  panel.GetComponentsInChildren<Selectable>(controls);
  ASSERT_FALSE(controls.empty()) << panel.HierarchyPath() << " has nothing to press";
  std::vector<ScreenRect> rects;
  for (Selectable* control : controls) {
    const auto* layout = control->GetComponent<UIRect>();
    ASSERT_NE(layout, nullptr) << control->gameObject().HierarchyPath();
    rects.push_back(layout->ComputeScreenRect(screen));
    EXPECT_TRUE(Inside(rects.back(), screen)) << control->gameObject().HierarchyPath() << " leaves the screen";
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const GameObject& a = controls[i]->gameObject();
      const GameObject& b = controls[j]->gameObject();
      if (Below(a, b) || Below(b, a)) continue;
      EXPECT_LE(OverlapArea(rects[i], rects[j]), 1.0f) << a.HierarchyPath() << " overlaps " << b.HierarchyPath();
    }
  }
}

const Vector2 kScreens[] = {{1280, 720}, {844, 390}, {390, 844}, {640, 360}};

// Shows each panel in turn (after `before`, which sets up what it needs) and checks it on every
// screen shape, hiding it again before the next.
template <size_t N>
void ExpectPanelsHold(World& world, const char* const (&panels)[N], const std::function<void()>& before = {}) {
  for (const char* path : panels) {
    if (before) before();
    GameObject* panel = Show(world, path);
    ASSERT_NE(panel, nullptr) << path;
    for (Vector2 screen : kScreens) {
      SCOPED_TRACE(std::string(path) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
      ExpectPanelHolds(*panel, screen);
    }
    panel->SetActive(false);
  }
}

TEST(MenuLayout, EveryPanelOfTheHubHoldsOnSmallAndPortraitScreens) {
  const char* const panels[] = {
      "MainMenu/PolicyMenu",         "MainMenu/ButtonGroup",         "MainMenu/NewGameMenu",
      "MainMenu/ControlSchemeMenu",  "MainMenu/Options/Panel",       "MainMenu/Options/KeyBindings/Panel",
      "UpgradeShop/MainUpgradeShop", "UpgradeShop/ConfirmationMenu", "UpgradeShop/InsuficientOrbsMenu",
      "WeaponShop/WeaponMenu",       "WeaponShop/BuyConfirmation",   "WeaponShop/NotEnoughOrbs",
      "WeaponShop/EquipMenu",        "RewardAdShop/Panel"};
  GameWorld game;
  game.Load("SpawnRoom");
  game.Frames(2);
  ExpectPanelsHold(game.world, panels);
}

TEST(MenuLayout, ThePauseMenuAndTheDialogsOfAFloorHoldOnSmallAndPortraitScreens) {
  const char* const panels[] = {"HUD/PlayMenus/PauseMenu/Panel", "HUD/PlayMenus/GamePlayTutorial/PortalTutorial",
                                "HUD/OfferingMenu", "HUD/RuneDescription", "HUD/RewardFailed", "HUD/WeaponMenu/Panel"};
  GameWorld game;
  game.Load("Floor");
  game.Frames(2);
  // The portal's explanation is shown after the first fight, when the tutorial stands at that step.
  ExpectPanelsHold(game.world, panels, [] {
    GameWorld::Manager().gamePlayTutorialPhase = game::GamePlayTutorialPhases::AfterFightExplanation;
  });
}

TEST(MenuLayout, TheEndingHoldsOnSmallAndPortraitScreens) {
  GameWorld game;
  game.Load("EndingScene");
  game.Frames(2);
  GameObject* ending = game.world.Find("Ending");
  ASSERT_NE(ending, nullptr);
  for (Vector2 screen : kScreens) ExpectPanelHolds(*ending, screen);
}

}  // namespace
