#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "rig/controls.h"
#include "rig/finger_input.h"
#include "rig/touch_button.h"
#include "rig/touch_joystick.h"
#include "rig/touch_pad.h"

namespace {

using namespace engine;
constexpr int64_t kFrame = 16'666'667;
// The canvas's reference resolution is the screen's, so reference pixels are screen pixels.
constexpr Vector2 kScreen{1000, 500};

// A rig panel as content places one: a joystick at the bottom left, a fire button at the bottom
// right, a look pad over the right half behind it.
class TouchControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject* canvasObject = world.CreateObject("Rig");
    canvasObject->AddComponent<UIRect>()->Stretch();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = kScreen;
    panel = world.CreateObject("Controls", &canvasObject->transform());
    panel->AddComponent<UIRect>()->Stretch();

    // Anchors from (0.5, 0) to (1, 1) with no extra size give x 500 to 1000 over the full height.
    // The pad is placed before the fire button, so the button lies above it where they overlap and
    // takes the fingers there.
    GameObject* padObject = Place("LookPad", {0.5f, 0}, {1, 1}, {0, 0});
    pad = padObject->AddComponent<rig::TouchPad>();
    pad->sensitivity = 50;  // 50 units for the pad's height of 500 pixels

    GameObject* stickObject = Place("Joystick", {0, 0}, {0, 0}, {200, 200});  // centre (100, 100)
    stickObject->AddComponent<Image>();
    stick = stickObject->AddComponent<rig::TouchJoystick>();
    // Without a dead zone the value is simply the offset from the centre divided by the radius of
    // 100 pixels, which the expected numbers rely on.
    stick->deadZone = 0;
    GameObject* knobObject = world.CreateObject("Knob", &stickObject->transform());
    knob = knobObject->AddComponent<UIRect>();
    knob->sizeDelta = {50, 50};
    stick->knob = knob;

    GameObject* fireObject = Place("Button-Fire", {1, 0}, {1, 0}, {100, 100});  // centre (950, 50)
    fireImage = fireObject->AddComponent<Image>();
    fire = fireObject->AddComponent<rig::TouchButton>();
    // The two names do separate jobs: buttonName is what GetButton reads, switchName is what
    // ApplySwitches shows or hides. They may be equal without affecting each other.
    fire->buttonName = "Attack";
    fire->switchName = "Attack";
    fire->fadeTime = 0.5f;
  }

  // Using anchorMin as the pivot too makes a control grow inward from its corner. The fire button,
  // with anchor and pivot (1, 0) and size 100, covers x 900 to 1000 and y 0 to 100, hence its
  // centre (950, 50).
  GameObject* Place(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
    GameObject* object = world.CreateObject(name, &panel->transform());
    auto* rect = object->AddComponent<UIRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = anchorMin;
    rect->sizeDelta = size;
    return object;
  }
  // Sharing a name with the namespace is fine: the lookup before :: ignores functions. Of returns
  // the same rig on each call for one world.
  rig::Controls& rig() { return rig::Controls::Of(world); }

  // Owns the objects that the pointers below refer to; SetUp fills them and they are not to be
  // deleted here.
  World world;
  GameObject* panel = nullptr;
  rig::TouchJoystick* stick = nullptr;
  UIRect* knob = nullptr;
  rig::TouchButton* fire = nullptr;
  Image* fireImage = nullptr;
  rig::TouchPad* pad = nullptr;
};

TEST_F(TouchControlsTest, EachControlFollowsItsOwnFinger) {
  ASSERT_TRUE(rig::FingerDown(world, 1, {150, 100}, kScreen));  // right of the joystick's centre
  ASSERT_TRUE(rig::FingerDown(world, 2, {950, 50}, kScreen));   // the fire button
  world.RunFrame(kFrame);
  // The finger is 50 pixels right of the centre (100, 100), and 50 / 100 = 0.5. The knob moves by
  // the same 50 pixels.
  EXPECT_FLOAT_EQ(rig().GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(rig().GetAxis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 50.0f) << "the knob follows the thumb";
  EXPECT_TRUE(rig().GetButtonDown("Attack"));

  // The thumb slides far up and off the joystick: it is still the joystick's, capped at 1.
  rig::FingerMoved(world, 1, {100, 400}, kScreen);
  // A third finger on the look pad, moving 100 pixels right and 50 down.
  ASSERT_TRUE(rig::FingerDown(world, 3, {600, 300}, kScreen));
  // Both moves fall between the same two frames, so their steps of (50, -25) have to add up;
  // keeping just the last one would halve the result.
  rig::FingerMoved(world, 3, {650, 275}, kScreen);
  rig::FingerMoved(world, 3, {700, 250}, kScreen);
  world.RunFrame(kFrame);
  // The offset is now (0, 300), three times the radius, so it is shortened to length 1 and points
  // straight up.
  EXPECT_FLOAT_EQ(rig().GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(rig().GetAxis("Vertical"), 1.0f);
  // The pad gives 50 units per 500 pixels, a tenth of a unit each: (100, -50) pixels become 10 and
  // -5.
  EXPECT_FLOAT_EQ(rig().GetAxis("Mouse X"), 10.0f);
  EXPECT_FLOAT_EQ(rig().GetAxis("Mouse Y"), -5.0f);
  EXPECT_TRUE(rig().GetButton("Attack")) << "the fire finger has not moved or lifted";

  rig::FingerUp(world, 2, {950, 50}, kScreen);
  rig::FingerUp(world, 1, {100, 400}, kScreen);
  world.RunFrame(kFrame);
  EXPECT_TRUE(rig().GetButtonUp("Attack"));
  EXPECT_FLOAT_EQ(rig().GetAxis("Vertical"), 0.0f) << "a lifted joystick rests";
  EXPECT_FLOAT_EQ(knob->anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(rig().GetAxis("Mouse X"), 0.0f) << "the pad finger stayed still this frame";

  EXPECT_FALSE(rig::FingerDown(world, 4, {500, 450}, kScreen)) << "no control in the top left";

  // A thumb landing on the very centre (dead zone 0) rests there rather than pointing nowhere.
  ASSERT_TRUE(rig::FingerDown(world, 5, {100, 100}, kScreen));
  world.RunFrame(kFrame);
  EXPECT_EQ(stick->value(), Vector2(0, 0));
  EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));
}

// Upright, the joystick is placed smaller; the axes and the knob's travel follow the size it is drawn
// at there, not its size on a wide screen.
TEST_F(TouchControlsTest, TheKnobTravelsWithinTheJoystickAsPlacedOnAnUprightScreen) {
  UIRect* base = stick->GetComponent<UIRect>();
  base->portraitLayout = true;
  base->portraitAnchorMin = base->portraitAnchorMax = base->portraitPivot = {0, 0};
  base->portraitSizeDelta = {100, 100};  // centre (50, 50); the canvas's scale is 1 upright too
  const Vector2 upright{500, 1000};
  ASSERT_TRUE(rig::FingerDown(world, 1, {75, 50}, upright));
  world.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(stick->value().x, 0.5f);
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 25.0f) << "half way to the edge of the smaller joystick";
  rig::FingerMoved(world, 1, {50, 100}, upright);
  world.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(knob->anchoredPosition.y, 50.0f) << "at its top edge";
  rig::FingerUp(world, 1, {50, 100}, upright);

  // The same joystick on a wide screen keeps its wide placement and reach.
  ASSERT_TRUE(rig::FingerDown(world, 2, {150, 100}, kScreen));
  world.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 50.0f);
}

TEST_F(TouchControlsTest, DisabledOrCoveredControlsIgnoreFingersAndLetGoOfTheirs) {
  ASSERT_TRUE(rig::FingerDown(world, 1, {950, 50}, kScreen));
  ASSERT_TRUE(rig::FingerDown(world, 2, {200, 100}, kScreen));
  world.RunFrame(kFrame);
  ASSERT_TRUE(rig().GetButton("Attack"));

  // Pausing disables every control under the panel, hidden ones too.
  fire->gameObject().SetActive(false);
  rig::Controls::SetControlsEnabled(*panel, false);
  // The button was inactive during the call above. Showing it again proves that its enabled flag
  // was cleared even while it was hidden.
  fire->gameObject().SetActive(true);
  EXPECT_FALSE(fire->enabled());
  EXPECT_FALSE(stick->enabled());
  world.RunFrame(kFrame);
  EXPECT_FALSE(rig().GetButton("Attack")) << "a disabled button lets go of its finger";
  EXPECT_FLOAT_EQ(rig().GetAxis("Horizontal"), 0.0f);
  // The look pad behind the button is disabled as well, so the finger does not fall through to it.
  EXPECT_FALSE(rig::FingerDown(world, 3, {950, 50}, kScreen));

  rig::Controls::SetControlsEnabled(*panel, true);
  rig::FingerUp(world, 1, {950, 50}, kScreen);  // the old finger lifting does nothing
  // A menu drawn over the button shields it.
  GameObject* cover = world.CreateObject("Menu", panel->transform().parent());
  auto* rect = cover->AddComponent<UIRect>();
  // The menu is a later sibling of the whole panel and stretches over the canvas, so its image is
  // hit before the button.
  rect->Stretch();
  cover->AddComponent<Image>();
  EXPECT_FALSE(rig::FingerDown(world, 5, {950, 50}, kScreen));
  cover->SetActive(false);
  // The same finger id works again, because the refused touch above claimed nothing.
  EXPECT_TRUE(rig::FingerDown(world, 5, {950, 50}, kScreen));
}

TEST_F(TouchControlsTest, AMouseClickThroughTheEngineUiTapsAButton) {
  // Press and release both happen before the next frame. The rig spreads such a tap over two
  // frames, so the down edge shows in the first and the up edge in the second.
  ASSERT_EQ(UIClick(world, {950, 50}, kScreen), fire);
  world.RunFrame(kFrame);
  EXPECT_TRUE(rig().GetButtonDown("Attack"));
  world.RunFrame(kFrame);
  EXPECT_TRUE(rig().GetButtonUp("Attack"));
  UIClick(world, {100, 100}, kScreen);
  world.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(rig().GetAxis("Horizontal"), 0.0f) << "a click is no drag: the joystick stays at rest";
}

TEST_F(TouchControlsTest, SwitchesHideAndShowTheirControlsWithOrWithoutTheFade) {
  fireImage->color.a = 0.8f;
  world.RunFrame(kFrame);
  rig().SetSwitch("Attack", false);
  rig().ApplySwitches(false);
  EXPECT_TRUE(fire->gameObject().activeSelf()) << "fading out first";
  for (int i = 0; i < 15; ++i) world.RunFrame(kFrame);  // a quarter of a second
  // Half of the 0.5 second fade has passed, so half of the authored 0.8 is left. One frame changes
  // the alpha by about 0.027, so the tolerance allows a fade that is one frame off.
  EXPECT_NEAR(fireImage->color.a, 0.4f, 0.03f);
  world.time().SetTimeScale(0);  // a paused game still fades its controls
  // 35 frames in all are about 0.58 seconds, past the end of the fade. The frames with time scale
  // 0 have to count in full for this to hold.
  for (int i = 0; i < 20; ++i) world.RunFrame(kFrame);
  EXPECT_FALSE(fire->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(fireImage->color.a, 0.8f) << "hidden, its picture kept as authored";

  rig().ApplySwitches(false);
  EXPECT_FALSE(fire->gameObject().activeSelf()) << "applying an unchanged switch changes nothing";
  rig().SetSwitch("Attack", true);
  rig().ApplySwitches(false);
  EXPECT_TRUE(fire->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(fireImage->color.a, 0.0f) << "fading in from nothing";
  world.RunFrame(kFrame);
  // The switch has not changed since the last call, yet the running fade must still jump to its
  // end.
  rig().ApplySwitches(true);
  EXPECT_FLOAT_EQ(fireImage->color.a, 0.8f) << "skipping the animation finishes a running fade";

  rig().SetSwitch("Attack", false);
  rig().ApplySwitches(true);
  EXPECT_FALSE(fire->gameObject().activeSelf()) << "hidden at once";
}

TEST(TouchControls, AControlThatStartsHiddenStillAnswersItsSwitch) {
  World world;
  GameObject* canvasObject = world.CreateObject("Rig");
  canvasObject->AddComponent<Canvas>();
  GameObject* hidden = world.CreateObject("Button-Reload", &canvasObject->transform());
  hidden->SetActive(false);
  auto* reload = hidden->AddComponent<rig::TouchButton>();
  reload->switchName = "Reload";
  ASSERT_FALSE(reload->awoken()) << "asleep until shown";

  rig::Controls& rig = rig::Controls::Of(world);
  rig.SetSwitch("Reload", true);
  // The button has never awoken, so ApplySwitches must find it without relying on anything done on
  // waking.
  rig.ApplySwitches(true);
  EXPECT_TRUE(hidden->activeSelf());
}

}  // namespace
