/*
 * Checks the interface widgets: coloured text, operation bindings, sliders, toggles, layout, hit
 * testing and paged lists. The fixture builds a canvas and a Shop component in a World; widgets
 * are placed on the canvas, bindings target the shop's object, and the shop records each call as a
 * string for the test to compare. Presses go through UIClick with a screen position and screen
 * size, so they depend on layout and hit testing as well as on the widget. The last test loads a
 * similar scene from content files instead of building it in code.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/state_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_snap_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scale.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

using Runs = std::vector<TextRun>;
constexpr Color kWhite = Color::White();
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kLime{0, 1, 0, 1};
// The named green is half as bright as #00ff00, which is why lime is a separate constant.
constexpr Color kGreen{0, 128 / 255.f, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(RichText, ColourTagsInTheirThreeFormsNestedAndOtherwiseLeftAsText) {
  struct Case {
    const char* text;
    Runs runs;
  };
  // A closing tag returns to the colour around it, so "d" in the nested case is red again and only
  // "e" is white. Text with a tag that is not accepted comes back as one unsplit run, and an empty
  // string gives no runs at all.
  const Case cases[] = {
      {"plain", {{"plain", kWhite}}},
      {"ORBS <color='red'>5</color>?", {{"ORBS ", kWhite}, {"5", kRed}, {"?", kWhite}}},
      {"<color=#00ff00ff>ok</color>", {{"ok", kLime}}},
      {"<color=#0000FF>b</color>", {{"b", kBlue}}},
      {"ENEMY SPEED:  <color=green>+ 0.5</color>", {{"ENEMY SPEED:  ", kWhite}, {"+ 0.5", kGreen}}},
      {"a<color=red>b<color=#0000ffff>c</color>d</color>e",
       {{"a", kWhite}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kWhite}}},
      {"<color=#00ff0080>half</color>", {{"half", {0, 1, 0, 128 / 255.f}}}},
      // Not colour tags: kept as written.
      {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", kWhite}}},
      {"<color=#12345>x", {{"<color=#12345>x", kWhite}}},
      {"1 < 2 </color>", {{"1 < 2 </color>", kWhite}}},
      {"<color=red", {{"<color=red", kWhite}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;

  // A Text component puts its own colour where the parser alone gives white, and plainText drops
  // the accepted tags.
  Text text;
  text.color = kBlue;
  text.text = "x<color='red'>y</color>";
  EXPECT_EQ(text.runs(), (Runs{{"x", kBlue}, {"y", kRed}}));
  EXPECT_EQ(text.plainText(), "xy");
}

// Records what the widgets' bindings call.
struct Shop : Behaviour {
  UC_COMPONENT(Shop, Behaviour)
public:
  std::vector<std::string> calls;
  // Bindings look operations up by the names given here, so a method left out could not be called
  // from a button or from content. The base class's fields are visited first.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Op<&Shop::Close>("Close");
    v.Op<&Shop::SetSkillToIncrease>("SetSkillToIncrease");
    v.Op<&Shop::SetVolume>("SetVolume");
    v.Op<&Shop::ToggleControls>("ToggleControls");
    v.Op<&Shop::Say>("Say");
  }
  void Close() { calls.push_back("Close"); }
  void SetSkillToIncrease(int skill) { calls.push_back("Skill " + std::to_string(skill)); }
  // FormatFloat writes no trailing zeros, so the tests expect "Volume 3" and "Volume 0.25".
  void SetVolume(float volume) { calls.push_back("Volume " + math::FormatFloat(volume)); }
  void ToggleControls(bool on) { calls.push_back(on ? "Controls on" : "Controls off"); }
  void Say(std::string text) { calls.push_back("Say " + text); }
};

// Adds no operations of its own but inherits all of Shop's, so one object can carry two components
// that answer to the same operation name.
struct OtherShop : Shop {
  UC_COMPONENT(OtherShop, Shop)
};

// Raw pointers are enough here: the objects are created by the world, which lives as long as the
// fixture. The screen has the canvas's design size, so the scale is 1 and a reference pixel equals
// a screen pixel.
class UiTest : public ::testing::Test {
protected:
  UiTest() {
    canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<UIRect>();
    shopObject = world.CreateObject("Shop");
    shop = shopObject->AddComponent<Shop>();
  }
  // A widget centred at `centre` (reference pixels from the canvas centre) of `size`.
  GameObject* Widget(const char* name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    // Without a parent the widget goes on the fixture's canvas. Later widgets are drawn over
    // earlier siblings, so the order of creation matters to the hit tests.
    GameObject* o = world.CreateObject(name, parent ? parent : &canvasObject->transform());
    auto* rect = o->AddComponent<UIRect>();
    rect->anchoredPosition = centre;
    rect->sizeDelta = size;
    return o;
  }
  // No component is named, so the binding reaches every component on the shop's object that has
  // the operation. The argument stays at its default until a test sets it.
  OperationBinding Bind(const char* operation) {
    OperationBinding b;
    b.target = shopObject;
    b.operation = operation;
    return b;
  }

  World world;
  GameObject* canvasObject;
  GameObject* shopObject;
  Shop* shop;
  const Vector2 screen{1920, 1080};
};

TEST_F(UiTest, ButtonBindingCallsTheOperationWithItsArgument) {
  struct Case {
    const char* operation;
    BoundArgument argument;
    std::vector<std::string> calls;
  };
  // The values are in the order int, float, bool, text.
  auto arg = [](int i, float f, bool b, std::string t) { return BoundArgument{i, f, b, std::move(t)}; };
  const Case cases[] = {
      {"Close", BoundArgument(), {"Close"}},
      {"Close", arg(3, 0, false, ""), {"Close"}},  // an operation without a parameter ignores it
      {"SetSkillToIncrease", arg(2, 0, false, ""), {"Skill 2"}},
      {"SetVolume", arg(0, 0.25f, false, ""), {"Volume 0.25"}},
      {"SetVolume", arg(3, 0, false, ""), {"Volume 3"}},  // an int passes for a float
      {"ToggleControls", arg(0, 0, true, ""), {"Controls on"}},
      {"Say", arg(0, 0, false, "hello"), {"Say hello"}},
      // An argument of another kind than the operation takes is refused, not passed as zero.
      {"SetSkillToIncrease", arg(0, 0, false, "two"), {}},
      {"SetSkillToIncrease", arg(0, 1.5f, false, ""), {}},
      {"NoSuchOperation", {}, {}},
  };
  GameObject* buttonObject = Widget("Buy", {0, 0}, {100, 50});
  auto* button = buttonObject->AddComponent<Button>();
  for (const Case& c : cases) {
    shop->calls.clear();
    OperationBinding binding = Bind(c.operation);
    binding.argument = c.argument;
    button->onClick = {binding};
    // Click returns true even when the binding is refused or names an unknown operation: it tells
    // whether the button took the press, not whether something was called.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(shop->calls, c.calls) << c.operation;
  }

  // Bindings run in order; a non-interactable button calls nothing.
  shop->calls.clear();
  button->onClick = {Bind("Close"), Bind("Close")};
  button->Click();
  EXPECT_EQ(shop->calls.size(), 2u);
  shop->calls.clear();
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  EXPECT_TRUE(shop->calls.empty());
}

TEST_F(UiTest, BindingToAComponentTypeCallsOnlyThatComponent) {
  auto* other = shopObject->AddComponent<OtherShop>();
  OperationBinding binding = Bind("Close");
  binding.Invoke("test");
  // One call from Shop and one from OtherShop, as the binding names no component.
  EXPECT_EQ(shop->calls.size() + other->calls.size(), 2u);
  shop->calls.clear();
  other->calls.clear();
  binding.component = "OtherShop";
  // Invoke returns how many calls it made.
  EXPECT_EQ(binding.Invoke("test"), 1);
  EXPECT_TRUE(shop->calls.empty());
  EXPECT_EQ(other->calls, std::vector<std::string>{"Close"});

  // Panels hide themselves straight from a button.
  OperationBinding hide = Bind("SetActive");
  // "GameObject" addresses the object itself rather than one of its components. The argument is
  // left at its default, which SetActive receives as false.
  hide.component = "GameObject";
  EXPECT_EQ(hide.Invoke("test"), 1);
  EXPECT_FALSE(shopObject->activeSelf());
}

TEST_F(UiTest, SliderKeepsItsValueBetweenItsBoundsAndReportsChanges) {
  auto* slider = Widget("Bar", {0, 0}, {400, 40})->AddComponent<Slider>();
  slider->onValueChanged = {Bind("SetVolume")};
  // The value is still 0 here, so raising the maximum reports nothing although the binding is
  // already in place.
  slider->SetMaxValue(10);
  struct Case {
    float set;
    float expected;
  };
  // Each value differs from the one before once it is clamped, so all four are reported: 5, then
  // 15 held to 10, -3 held to 0, and 10 again.
  for (Case c : {Case{5, 5}, Case{15, 10}, Case{-3, 0}, Case{10, 10}}) {
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << c.set;
  }
  // Lowering the maximum pulls the value down with it; the slider reports each change once.
  slider->SetMaxValue(4);
  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(slider->normalizedValue(), 1);
  EXPECT_EQ(shop->calls, (std::vector<std::string>{"Volume 5", "Volume 10", "Volume 0", "Volume 10", "Volume 4"}));

  slider->SetWholeNumbers(true);
  slider->SetValue(2.6f);
  EXPECT_EQ(slider->value(), 3);

  // A press sets the value from where it lands across the bar.
  slider->SetWholeNumbers(false);
  // The bar is 400 wide and centred on 960, so it starts at 760. The press at 1060 is 300 along,
  // and 0.75 of the maximum 4 is 3.
  UIClick(world, {960 + 100, 540}, screen);  // three quarters of the way along
  EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(UiTest, TogglePassesItsNewState) {
  auto* toggle = Widget("AutoFire", {0, 0}, {50, 50})->AddComponent<Toggle>();
  toggle->onValueChanged = {Bind("ToggleControls")};
  toggle->SetIsOn(true);  // no change, no call
  // The press lands on the middle of the toggle and flips it off. A press and a call to SetIsOn
  // both report the new state.
  UIClick(world, {960, 540}, screen);
  EXPECT_FALSE(toggle->isOn());
  toggle->SetIsOn(true);
  EXPECT_EQ(shop->calls, (std::vector<std::string>{"Controls off", "Controls on"}));
}

TEST_F(UiTest, LayoutFollowsAnchorsOnAnyScreen) {
  // A 200 x 100 box pinned 20 px in from the top-right corner of a 1920 x 1080 design.
  auto* corner = Widget("Pause", {-20, -20}, {200, 100})->GetComponent<UIRect>();
  // With the anchors and the pivot all at (1, 1), the position is the distance from the screen's
  // top-right corner to the widget's own. Screen y grows upwards.
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
  auto* bottomBar = Widget("Bar", {0, 0}, {0, 50})->GetComponent<UIRect>();
  // The anchors span the full width, and sizeDelta is added to that span, so a width of 0 means
  // exactly as wide as the screen.
  bottomBar->anchorMin = {0, 0};
  bottomBar->anchorMax = {1, 0};
  bottomBar->pivot = {0.5f, 0};
  struct Case {
    Vector2 screenSize;
    float scale;
  };
  // The scale is the square root of the width ratio times the height ratio. For 2400 x 1080 that
  // is the root of 1.25, about 1.118, so the 20 px margin becomes about 22.4 and the 200 px width
  // about 223.6.
  for (Case c : {Case{{1920, 1080}, 1}, Case{{1280, 720}, 2 / 3.f}, Case{{2400, 1080}, std::sqrt(2400 / 1920.f)}}) {
    ScreenRect r = corner->ComputeScreenRect(c.screenSize);
    EXPECT_NEAR(r.max().x, c.screenSize.x - 20 * c.scale, 1e-3f);
    EXPECT_NEAR(r.max().y, c.screenSize.y - 20 * c.scale, 1e-3f);
    EXPECT_NEAR(r.size.x, 200 * c.scale, 1e-3f);
    ScreenRect bar = bottomBar->ComputeScreenRect(c.screenSize);
    EXPECT_NEAR(bar.min.x, 0, 1e-3f);
    EXPECT_NEAR(bar.size.x, c.screenSize.x, 1e-3f);
    EXPECT_NEAR(bar.size.y, 50 * c.scale, 1e-3f);
    EXPECT_NEAR(bar.min.y, 0, 1e-3f);
  }
}

TEST_F(UiTest, ThePlayersInterfaceSizeScalesEveryCanvasWithinItsBounds) {
  auto* box = Widget("Box", {100, 0}, {200, 100})->GetComponent<UIRect>();
  struct Case {
    float asked, used;
  };
  // Values beyond the bounds are held to them. NaN compares false with everything, so an ordinary
  // clamp would let it through; it counts as 1 instead.
  for (Case c : {Case{1, 1}, Case{1.2f, 1.2f}, Case{0.8f, 0.8f}, Case{5, UiScale::kMax}, Case{0, UiScale::kMin},
                 Case{std::nanf(""), 1}}) {
    SCOPED_TRACE(c.asked);
    UiScale::Of(world).Set(c.asked);
    const ScreenRect r = box->ComputeScreenRect(screen);
    EXPECT_NEAR(r.size.x, 200 * c.used, 1e-3f);
    // At 1.2 the box is 240 wide and its centre lies 120 right of the middle, at 1080.
    EXPECT_NEAR(r.center().x, 960 + 100 * c.used, 1e-3f) << "offsets grow with sizes, so the layout keeps its shape";
  }
}

TEST_F(UiTest, ACanvasWithAFitSizeShrinksUntilItFitsANarrowScreen) {
  Canvas* canvas = canvasObject->GetComponent<Canvas>();
  // The scale becomes the smallest of the usual blend, width / 1400 and height / 900.
  canvas->fitSize = {1400, 900};
  struct Case {
    Vector2 screenSize;
    float scale;
  };
  // At 390 x 844 the blend would be about 0.398, but the width allows only 0.279. At 1920 x 600
  // the height allows 0.667 against a blend of 0.745. At 1280 x 720 both bounds are above the
  // blend of 2/3, so they change nothing.
  for (Case c : {Case{{1920, 1080}, 1}, Case{{390, 844}, 390 / 1400.f}, Case{{1920, 600}, 600 / 900.f},
                 Case{{1280, 720}, 2 / 3.f}}) {
    SCOPED_TRACE(c.screenSize.x);
    EXPECT_NEAR(canvas->ScaleFactor(c.screenSize), c.scale, 1e-4f);
  }
  // A fit size of zero switches the bound off.
  canvas->fitSize = {0, 0};
  EXPECT_NEAR(canvas->ScaleFactor({390, 844}), std::sqrt(390 / 1920.f * 844 / 1080.f), 1e-4f) << "no bound: the blend";
}

// A corner widget that moves to the bottom edge on an upright screen, beside one that has no second
// placement: only screens taller than wide take it, and the other widget never moves.
TEST_F(UiTest, APortraitPlacementAppliesOnlyOnScreensTallerThanWide) {
  auto* pause = Widget("Pause", {-20, -20}, {200, 100})->GetComponent<UIRect>();
  pause->anchorMin = pause->anchorMax = pause->pivot = {1, 1};
  // The second placement has its own anchors, pivot, position and size, and this flag turns it on.
  // The ordinary fields stay as they are for other screens.
  pause->portraitLayout = true;
  pause->portraitAnchorMin = pause->portraitAnchorMax = {0.5f, 0};
  pause->portraitPivot = {0.5f, 0};
  pause->portraitAnchoredPosition = {0, 30};
  pause->portraitSizeDelta = {300, 60};
  auto* fixed = Widget("Fixed", {100, 50}, {80, 40})->GetComponent<UIRect>();
  struct Case {
    Vector2 screenSize;
    bool portrait;
  };
  // The square 700 x 700 screen keeps the ordinary placement: height must be strictly greater than
  // width.
  for (Case c : {Case{{1920, 1080}, false}, Case{{844, 390}, false}, Case{{700, 700}, false}, Case{{390, 844}, true},
                 Case{{1080, 2400}, true}}) {
    SCOPED_TRACE(c.screenSize.x);
    // The expected numbers use the canvas's own scale, so this test checks only which placement is
    // taken; the scale itself is tested above.
    const float scale = canvasObject->GetComponent<Canvas>()->ScaleFactor(c.screenSize);
    EXPECT_EQ(pause->UsesPortrait(c.screenSize), c.portrait);
    const ScreenRect r = pause->ComputeScreenRect(c.screenSize);
    if (c.portrait) {
      EXPECT_NEAR(r.center().x, c.screenSize.x / 2, 1e-3f);
      // The pivot is at the bottom centre, so the position is measured from the bottom edge to the
      // widget's lower side.
      EXPECT_NEAR(r.min.y, 30 * scale, 1e-3f);
      EXPECT_NEAR(r.size.x, 300 * scale, 1e-3f);
      EXPECT_NEAR(r.size.y, 60 * scale, 1e-3f);
    } else {
      EXPECT_NEAR(r.max().x, c.screenSize.x - 20 * scale, 1e-3f);
      EXPECT_NEAR(r.max().y, c.screenSize.y - 20 * scale, 1e-3f);
      EXPECT_NEAR(r.size.x, 200 * scale, 1e-3f);
    }
    const ScreenRect f = fixed->ComputeScreenRect(c.screenSize);
    EXPECT_NEAR(f.center().x, c.screenSize.x / 2 + 100 * scale, 1e-3f);
    EXPECT_NEAR(f.center().y, c.screenSize.y / 2 + 50 * scale, 1e-3f);
  }
  // With the flag off the upright screen gets the 200 px wide placement again, even though the
  // portrait fields still hold their values.
  pause->portraitLayout = false;
  EXPECT_FALSE(pause->UsesPortrait({390, 844}));
  EXPECT_NEAR(pause->ComputeScreenRect({390, 844}).size.x, 200 * canvasObject->GetComponent<Canvas>()->ScaleFactor({390, 844}),
              1e-3f);
}

// Where a widget sits on an upright screen is not play: a replay's state hash ignores it, while the
// placement every screen uses still counts.
TEST_F(UiTest, ThePortraitPlacementStaysOutOfTheStateHash) {
  auto* box = Widget("Box", {100, 0}, {200, 100})->GetComponent<UIRect>();
  const uint64_t before = StateHash(world);
  box->portraitLayout = true;
  box->portraitAnchoredPosition = {-300, 400};
  box->portraitSizeDelta = {50, 50};
  EXPECT_EQ(StateHash(world), before);
  // The same numbers as the portrait position were given, now in the field every screen uses.
  // Nothing else changed since the last comparison, so this field alone moves the hash.
  box->anchoredPosition = {-300, 400};
  EXPECT_NE(StateHash(world), before);
}

TEST_F(UiTest, HitTestPicksTheTopmostActiveWidget) {
  GameObject* under = Widget("Under", {0, 0}, {300, 300});
  auto* underButton = under->AddComponent<Button>();
  GameObject* over = Widget("Over", {0, 0}, {100, 100});
  auto* overButton = over->AddComponent<Button>();
  // A label inside the top button catches presses for it.
  GameObject* label = Widget("Label", {0, 0}, {100, 100}, &over->transform());
  label->AddComponent<Text>()->raycastTarget = true;

  // The upper button reaches 50 px from the centre and the lower one 150, so a point 120 px to the
  // right meets only the lower one.
  const Vector2 centre{960, 540}, edge{960 + 120, 540};
  // The label is the topmost widget here but has no button itself, so the hit passes to the button
  // it sits in.
  EXPECT_EQ(UIHitTest(world, centre, screen), overButton);
  EXPECT_EQ(UIHitTest(world, edge, screen), underButton);
  EXPECT_EQ(UIHitTest(world, {10, 10}, screen), nullptr);

  // Hiding the button hides its label too, which would otherwise still catch the press.
  over->SetActive(false);
  EXPECT_EQ(UIHitTest(world, centre, screen), underButton);
  over->SetActive(true);
  overButton->SetInteractable(false);  // a disabled button still covers the one below
  EXPECT_EQ(UIHitTest(world, centre, screen), nullptr);
  overButton->SetInteractable(true);

  // An image drawn later covers both; a second canvas of a higher order is drawn over the first.
  GameObject* cover = Widget("Cover", {0, 0}, {50, 50});
  cover->AddComponent<Image>();
  // The image takes presses by default and has no button on it or above it, so it blocks the point
  // and the result is null. Clearing raycastTarget makes it transparent to presses while it stays
  // visible.
  EXPECT_EQ(UIHitTest(world, centre, screen), nullptr);
  cover->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(UIHitTest(world, centre, screen), overButton);

  GameObject* popupCanvas = world.CreateObject("Popup");
  // The sorting order decides between canvases before the order of widgets within one: at 5 the
  // small button wins, and at -1 it lies beneath the first canvas.
  popupCanvas->AddComponent<Canvas>()->sortingOrder = 5;
  popupCanvas->AddComponent<UIRect>();
  GameObject* ok = Widget("Ok", {0, 0}, {10, 10}, &popupCanvas->transform());
  auto* okButton = ok->AddComponent<Button>();
  EXPECT_EQ(UIHitTest(world, centre, screen), okButton);
  popupCanvas->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(UIHitTest(world, centre, screen), overButton);

  ok->transform().SetParent(nullptr);
  EXPECT_EQ(UIHitTest(world, centre, screen), overButton);  // outside any canvas nothing is hit

  overButton->onClick = {Bind("Close")};
  // UIClick returns the widget that was pressed, the same one the hit test finds, and runs its
  // bindings.
  EXPECT_EQ(UIClick(world, centre, screen), overButton);
  EXPECT_EQ(shop->calls, std::vector<std::string>{"Close"});
}

TEST_F(UiTest, ScrollSnapListPagesThroughItsEntries) {
  GameObject* menu = Widget("WeaponMenu", {0, 0}, {600, 300});
  GameObject* content = Widget("Content", {0, 0}, {600, 300}, &menu->transform());
  auto* list = menu->AddComponent<ScrollSnapList>();
  // The list pages through the children of this content object, spaced by pageWidth.
  list->content = &content->transform();
  list->pageWidth = 600;
  std::vector<int> changes;
  list->onPageChanged.Add([&](int page) { changes.push_back(page); });

  for (const char* name : {"LaserPistol", "Revolver", "Shotgun"}) {
    GameObject* entry = Widget(name, {0, 0}, {500, 250});
    // Widget put the entry directly on the canvas; AddEntry moves it under the content object.
    list->AddEntry(*entry);
    EXPECT_EQ(&entry->transform().parent()->gameObject(), content);
  }
  EXPECT_EQ(list->pageCount(), 3);
  EXPECT_EQ(list->currentPage(), 0);
  EXPECT_EQ(list->GoToPage(1), 1);
  EXPECT_EQ(list->currentPageObject()->name(), "Revolver");
  EXPECT_EQ(list->PageObject(2)->name(), "Shotgun");
  // Asking for an object past the last page gives null, whereas GoToPage holds the number to the
  // valid range and returns the page it reached.
  EXPECT_EQ(list->PageObject(3), nullptr);
  // The current page's entry is the one in view.
  EXPECT_NEAR(list->currentPageObject()->GetComponent<UIRect>()->ComputeScreenRect(screen).center().x, 960, 1e-3f);
  EXPECT_EQ(list->GoToPage(9), 2);
  EXPECT_EQ(list->NextPage(), 2);
  EXPECT_EQ(list->PreviousPage(), 1);
  // GoToPage(1), GoToPage(9) held to 2, and PreviousPage each changed the page. NextPage on the
  // last page changed nothing and so reported nothing.
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));

  list->RemoveAllEntries();
  EXPECT_EQ(list->pageCount(), 0);
  EXPECT_EQ(list->currentPageObject(), nullptr);
  // The entry count falls to zero at once, but the child objects are looked at only after a frame
  // has run, so that their removal can complete.
  world.RunFrame(kFrame60);
  EXPECT_EQ(content->transform().childCount(), 0u);
}

}  // namespace
}  // namespace engine::testing

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_types.h"

#include "support/fresh_temp_dir.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A widget scene written as content: the binding's target is an object path, resolved on load.
TEST(UiContent, ButtonBindingLoadsFromASceneFile) {
  // The scene names its component types as text, so these and the test's own Shop must be
  // registered before it is loaded.
  RegisterUiTypes(TypeRegistry::Global());
  TypeRegistry::Global().AddComponent<Shop>();
  const fs::path root = testing_support::FreshTempDir("uc_ui_content_");
  fs::create_directories(root / "scenes");
  std::ofstream(root / "project.json") << R"({"scenes": {"Menu": "scenes/menu.json"}, "firstScene": "Menu"})";
  // The button has two bindings on the same object, one without a component and one naming it, to
  // load both forms. The slider's value of 5 is deliberately above its maximum of 2.
  std::ofstream(root / "scenes/menu.json") << R"({"objects": [
    {"name": "Shop", "components": [{"type": "Shop"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [800, 600]}, {"type": "UIRect"}],
     "children": [
       {"name": "Buy", "components": [
         {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
         {"type": "Image", "color": "#808080"},
         {"type": "Button", "onClick": [
           {"target": "Shop", "operation": "SetSkillToIncrease", "intArgument": 3},
           {"target": "Shop", "component": "Shop", "operation": "Say", "textArgument": "bought"}]}]},
       {"name": "Volume", "components": [
         {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 20]},
         {"type": "Slider", "maxValue": 2, "value": 5, "onValueChanged": [{"target": "Shop", "operation": "SetVolume"}]}]}
     ]}
  ]})";
  std::vector<ContentError> errors;
  std::unique_ptr<ContentLibrary> library = ContentLibrary::Open(root, errors);
  ASSERT_TRUE(library);
  WorldOptions options;
  // The world is given a plain pointer to the library, so the library must outlive it. Being
  // declared first, it is destroyed last.
  options.scenes = library.get();
  options.project = library->project();
  World world(std::move(options));
  const bool loaded = world.LoadSceneNow("Menu");
  std::string all;
  // The errors are gathered before the check so that a failed load prints them all.
  for (const ContentError& e : world.lastLoadErrors()) all += e.ToString() + "\n";
  ASSERT_TRUE(loaded) << all;
  EXPECT_TRUE(all.empty()) << all;

  Shop* shop = world.Find("Shop")->GetComponent<Shop>();
  auto* slider = world.Find("Canvas/Volume")->GetComponent<Slider>();
  EXPECT_EQ(slider->value(), 2);  // content's value is held within the bounds
  const Vector2 screen{1600, 1200};  // twice the design size
  // At twice the design size the 200 x 100 button covers 400 x 200 px from the bottom-left corner:
  // x = 390 is inside it and x = 410 is just past its right side.
  EXPECT_NE(UIClick(world, {390, 190}, screen), nullptr);
  EXPECT_EQ(UIClick(world, {410, 190}, screen), nullptr);
  UIClick(world, {1600 - 300, 1200 - 10}, screen);  // a quarter of the way along the 400 px bar
  // The press on the slider gives 0.25 of the maximum 2, which is 0.5. There is no "Volume 2"
  // entry: holding the loaded value to the maximum did not count as a change to report.
  EXPECT_EQ(shop->calls, (std::vector<std::string>{"Skill 3", "Say bought", "Volume 0.5"}));
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine::testing
