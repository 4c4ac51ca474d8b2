/*
 * Feeds hand-built SDL events and virtual joysticks to the input devices and checks what comes
 * out: named presses, axis values, look motion, menu operations and stored settings. Some tests
 * drive KeyboardMouse, ShapeStick, MouseRecapture or MenuNavigation directly; the others put an
 * InputDevices over the shared offscreen window and a small world with a menu button. Events go in
 * either straight through Handle or through SDL's queue followed by Poll, as the pad tests do.
 * What is on screen decides the routing, so tests of play hide continueButton first. The last test
 * replaces RecordingSink with the real rig.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "offscreen_gl.h"
#include "render/input/gamepad.h"
#include "render/input/input_devices.h"
#include "render/input/keyboard_mouse.h"
#include "render/input/mouse_recapture.h"
#include "render/input/rig_control_sink.h"
#include "rig/controls.h"
#include "rig/key_bindings.h"
#include "rig/touch_button.h"
#include "rig/touch_pad.h"

namespace render::testing {
namespace {

using namespace engine;

// What the devices wrote, in order; axes keep their last value and motion adds up, as in the rig.
struct RecordingSink : ControlSink {
  // Holds presses, releases and finger calls in the order they came, so tests can compare exact
  // sequences. Axes and motion stay out of it, which is why a key that walks leaves the log empty.
  std::vector<std::string> log;
  // Reading an entry with [] creates it as 0, so only count() tells an axis that was not written
  // from one that was set to 0. Motion keeps adding up until a test clears it.
  std::map<std::string, float, std::less<>> axes, motion;
  // On-screen controls: a finger that lands left of this x is taken.
  float controlsUpToX = -1;

  void SetAxis(std::string_view name, float value) override { axes[std::string(name)] = value; }
  void AddAxisMotion(std::string_view name, float delta) override { motion[std::string(name)] += delta; }
  void PressButton(std::string_view name) override { log.push_back("press " + std::string(name)); }
  void ReleaseButton(std::string_view name) override { log.push_back("release " + std::string(name)); }
  bool FingerDown(int finger, Vector2 point, Vector2) override {
    // With the default of -1 every point inside the window is refused, which leaves the finger to
    // the menus or to looking. The comparison makes controlsUpToX itself free space.
    if (point.x >= controlsUpToX) return false;
    log.push_back("finger " + std::to_string(finger) + " down");
    return true;
  }
  void FingerMoved(int finger, Vector2, Vector2) override { log.push_back("finger " + std::to_string(finger) + " moved"); }
  void FingerUp(int finger, Vector2, Vector2) override { log.push_back("finger " + std::to_string(finger) + " up"); }
};

// The place of a key of a US layout (SDL's own table needs its video started).
SDL_Scancode UsPlaceOf(SDL_Keycode key) {
  // SDL's letters run in the same order as keycodes and as scancodes, so the distance from A
  // carries over: SDLK_d is SDLK_a + 3 and gives SDL_SCANCODE_A + 3, which is D.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a));
  // 0 cannot join this range: its keycode comes before 1 but its scancode comes after 9. It falls
  // through to SDL_SCANCODE_UNKNOWN.
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - SDLK_1));
  if (key == SDLK_SPACE) return SDL_SCANCODE_SPACE;
  if (key == SDLK_RETURN) return SDL_SCANCODE_RETURN;
  if (key == SDLK_TAB) return SDL_SCANCODE_TAB;
  if (key == SDLK_BACKSPACE) return SDL_SCANCODE_BACKSPACE;
  if (key == SDLK_ESCAPE) return SDL_SCANCODE_ESCAPE;
  // Keys without a character, such as the arrows, Shift and the function keys, have a keycode that
  // is their scancode with this one bit set, so clearing the bit gives the place back.
  if (key & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK);
  return SDL_SCANCODE_UNKNOWN;
}

// Fills in both the label (sym) and the place (scancode) as a US keyboard would report them; a
// test of another layout overwrites the scancode afterwards. Modifiers stay zero, so a chord such
// as Alt+Enter needs ScancodeKey instead.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = UsPlaceOf(key);
  e.key.repeat = repeat;
  return e;
}

// x and y are points counted from the window's top left, unlike the fractions that Finger takes.
SDL_Event MouseButton(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Sets just the relative movement. SDL's y grows downwards, so a negative dy is a mouse moved up.
SDL_Event MouseMotion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL reports a finger's place as fractions of the window, 0 to 1 from the top left. The id has to
// be the same from down to up, since it is what ties the three kinds of event to one finger.
SDL_Event Finger(Uint32 type, int64_t id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(KeyboardMouse, KeysMoveAndPressTheNamedControlsAndTheCapturedMouseLooks) {
  RecordingSink sink;
  KeyboardMouse device(sink);
  device.Handle(Key(SDLK_w, true), true);
  // The repeat must leave the axis at 1: a held key counts once, however many repeats the keyboard
  // sends.
  device.Handle(Key(SDLK_w, true, /*repeat=*/true), true);
  device.Handle(Key(SDLK_LEFT, true), true);
  EXPECT_EQ(sink.axes["Vertical"], 1);
  EXPECT_EQ(sink.axes["Horizontal"], -1);
  // The left arrow is still down, so -1 and +1 add up to 0. Both keys stay held to the end of the
  // test, which the log does not show because they write an axis.
  device.Handle(Key(SDLK_d, true), true);
  EXPECT_EQ(sink.axes["Horizontal"], 0) << "left and right together cancel";
  device.Handle(Key(SDLK_w, false), true);
  EXPECT_EQ(sink.axes["Vertical"], 0);

  // No bindings were set on this device, so the table pins the controls that keys play by default.
  const struct {
    SDL_Keycode key;
    const char* control;
  } keys[] = {{SDLK_r, "Reload"},        {SDLK_e, "Interact"},      {SDLK_SPACE, "Jump"},
              {SDLK_LSHIFT, "Run"},      {SDLK_RCTRL, "Crouch"},    {SDLK_q, "SetPrevWeapon"},
              {SDLK_f, "SetNextWeapon"}, {SDLK_ESCAPE, "Pause"},     {SDLK_1, "Slot1"},
              {SDLK_5, "Slot5"}};
  for (const auto& k : keys) {
    sink.log.clear();
    device.Handle(Key(k.key, true), true);
    device.Handle(Key(k.key, true, true), true);
    device.Handle(Key(k.key, false), true);
    EXPECT_EQ(sink.log, (std::vector<std::string>{std::string("press ") + k.control, std::string("release ") + k.control}))
        << "a held key with repeats is one press";
  }

  sink.log.clear();
  device.Handle(MouseButton(5, 5, true), true);
  device.Handle(MouseButton(5, 5, true, SDL_BUTTON_RIGHT), true);
  // Captured motion of (10, -20) is followed by free motion of (5, 0). Were the second one
  // counted, Mouse X would come to 15 × kLookPerPoint instead of 10. The sign of y flips because
  // SDL counts downwards.
  device.Handle(MouseMotion(10, -20), true);
  device.Handle(MouseMotion(5, 0), false);
  EXPECT_FLOAT_EQ(sink.motion["Mouse X"], 10 * KeyboardMouse::kLookPerPoint) << "only captured motion looks";
  EXPECT_FLOAT_EQ(sink.motion["Mouse Y"], 20 * KeyboardMouse::kLookPerPoint) << "moving the mouse up looks up";
  // Neither mouse button was sent an up event, so both releases in the log come from this call.
  device.ReleaseAll();
  EXPECT_EQ(sink.log, (std::vector<std::string>{"press Attack", "press Zoom", "release Attack", "release Zoom"}));

  sink.log.clear();
  device.Handle(MouseButton(5, 5, true), false);
  EXPECT_TRUE(sink.log.empty()) << "a click with the pointer free is for the menus, not a shot";
  // A wheel has no up event, so one roll must give the press and the release together. A y of -1
  // is a roll towards the user, and it works with the pointer free, where a click does not.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  device.Handle(wheel, false);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"press SetNextWeapon", "release SetNextWeapon"}));
}

TEST(KeyboardMouse, KeysAreKnownByTheirPlaceNotTheirLabel) {
  RecordingSink sink;
  KeyboardMouse device(sink);
  // On an AZERTY keyboard the key where a US keyboard has W is labelled Z, and A sits where Q is.
  SDL_Event forward = Key(SDLK_z, true);
  // Overwrites the place that Key derived from the label, leaving an event labelled Z that sits at
  // W.
  forward.key.keysym.scancode = SDL_SCANCODE_W;
  device.Handle(forward, true);
  EXPECT_EQ(sink.axes["Vertical"], 1) << "the key under the left middle finger walks forward";
  SDL_Event labelledW = Key(SDLK_w, true);
  labelledW.key.keysym.scancode = SDL_SCANCODE_Z;
  // The first key is still down and its axis is still 1, so the entry is removed: count() then
  // tells whether the second key wrote Vertical at all.
  sink.axes.clear();
  device.Handle(labelledW, true);
  EXPECT_EQ(sink.axes.count("Vertical"), 0u) << "a W somewhere else on the keyboard is not the forward key";
}

TEST(KeyboardMouse, AnyActionBindsToAMouseButtonWhichPlaysOnlyWhileCaptured) {
  EXPECT_TRUE(KnownKeyName("Mouse 5"));
  EXPECT_FALSE(KnownKeyName("Mouse 9"));
  EXPECT_EQ(KeyLabel("Mouse Middle"), "Mouse Middle");
  auto stored = SettingsStore::OpenInMemory();
  // The fifth line names a key that KnownKeyName refuses, so it is reported with its line number
  // and dropped while the lines before it still count. Zoom= stores an action with no key, which
  // is not reported as a problem.
  stored->SetString("KeyBindings", "Attack=Mouse Middle\nZoom=\nJump=Mouse Right\nMoveForward=Mouse 4\nReload=Mouse Sideways\n");
  std::ostringstream problems;
  const rig::KeyBindings bindings = rig::KeyBindings::Read(*stored, KnownKeyName, problems);
  EXPECT_EQ(problems.str(), "stored settings: \"KeyBindings\" line 5 \"Reload=Mouse Sideways\": \"Mouse Sideways\" names no key; left out\n");

  RecordingSink sink;
  KeyboardMouse device(sink);
  device.SetBindings(bindings);
  // Sends a press and a release under the same capture flag and returns a copy of the log, so an
  // empty result means that neither half reached the sink.
  const auto click = [&](uint8_t button, bool captured) {
    sink.log.clear();
    device.Handle(MouseButton(5, 5, true, button), captured);
    device.Handle(MouseButton(5, 5, false, button), captured);
    return sink.log;
  };
  EXPECT_EQ(click(SDL_BUTTON_MIDDLE, true), (std::vector<std::string>{"press Attack", "release Attack"}));
  EXPECT_EQ(click(SDL_BUTTON_RIGHT, true), (std::vector<std::string>{"press Jump", "release Jump"}))
      << "the right button jumps instead of zooming";
  EXPECT_TRUE(click(SDL_BUTTON_LEFT, true).empty()) << "fire left the left button for the middle one";
  EXPECT_TRUE(click(SDL_BUTTON_MIDDLE, false).empty()) << "a free pointer's click is the menus'";
  // SDL_BUTTON_X1 is SDL's button 4, the one that the stored text binds to MoveForward as Mouse 4.
  device.Handle(MouseButton(5, 5, true, SDL_BUTTON_X1), true);
  EXPECT_EQ(sink.axes["Vertical"], 1) << "a mouse button walks as a key does";
  // Only a press depends on the capture. If the release did too, a button held while the pointer
  // is freed would leave the player walking, with the axis stuck at 1.
  device.Handle(MouseButton(5, 5, false, SDL_BUTTON_X1), false);
  EXPECT_EQ(sink.axes["Vertical"], 0) << "let go with the pointer free, it stops";

  sink.log.clear();
  device.Handle(MouseButton(5, 5, true, SDL_BUTTON_MIDDLE), true);
  device.Handle(MouseButton(5, 5, false, SDL_BUTTON_MIDDLE), false);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"press Attack", "release Attack"})) << "a shot ends when the pointer is freed";
}

TEST(Gamepad, SticksHaveARadialDeadZoneAndACurve) {
  // The third row fixes the arithmetic: with a dead zone of 0.18, (0.59 - 0.18) / (1 - 0.18) =
  // 0.5, and 0.5 squared is 0.25. The first row's length is about 0.14, inside the zone, and the
  // last row's is about 1.13, which is cut to 1 and so leaves 0.7071 on each axis.
  const struct {
    Vector2 raw;
    Vector2 shaped;
  } cases[] = {
      {{0.1f, 0.1f}, {0, 0}},                                // resting drift, even diagonally
      {{1, 0}, {1, 0}},                                       // full lean
      {{0, -0.59f}, {0, -0.25f}},                             // halfway past the dead zone, squared
      {{0.8f, 0.8f}, {0.70710678f, 0.70710678f}},             // past full: length 1, direction kept
  };
  for (const auto& c : cases) {
    // The exponent is written out as 2 and not taken from Gamepad::kLookExponent, so the table
    // holds when the look curve changes. The dead zone is the real one, and changing it means
    // working the table out again.
    const Vector2 v = ShapeStick(c.raw, Gamepad::kDeadZone, 2);
    EXPECT_NEAR(v.x, c.shaped.x, 1e-3f) << c.raw.x << ", " << c.raw.y;
    EXPECT_NEAR(v.y, c.shaped.y, 1e-3f) << c.raw.x << ", " << c.raw.y;
  }
}

// A button's bound operation, as the game's menus have.
struct Menu : Behaviour {
  UC_COMPONENT(Menu, Behaviour)
public:
  std::vector<std::string> calls;
  // A button's binding carries its operation as text, and these entries tie each text to the
  // method to run. An operation added for a new button needs its line here as well as its method.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Op<&Menu::ContinuePressed>("ContinuePressed");
    v.Op<&Menu::PauseGameButtonPressed>("PauseGameButtonPressed");
    v.Op<&Menu::OptionsPressed>("OptionsPressed");
    v.Op<&Menu::BackPressed>("BackPressed");
  }
  void OptionsPressed() { calls.push_back("OptionsPressed"); }
  void BackPressed() { calls.push_back("BackPressed"); }
  void ContinuePressed() { calls.push_back("ContinuePressed"); }
  void PauseGameButtonPressed() { calls.push_back("PauseGameButtonPressed"); }
};

// Gives each test a fresh world with a 320 × 180 canvas, a Menu that records the operations called
// on it, a Continue button and a RecordingSink. The window and SDL's event queue are not part of
// it: they are shared by the whole test program, so what a test leaves there can reach the next
// one.
class DevicesTest : public ::testing::Test {
protected:
  DevicesTest() {
    GameObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {320, 180};
    canvasObject->AddComponent<UIRect>();
    // Has to come before the first ButtonFor, which reads menu to find the target of its binding.
    menu = world.CreateObject("Menu")->AddComponent<Menu>();
    // "Continue" in the middle of the screen, 100 × 40 points.
    continueButton = ButtonFor("Continue", "ContinuePressed", &canvasObject->transform());
    world.RunFrame(16'666'667);
  }
  // Makes a 100 × 40 button that runs the named Menu operation when clicked. It starts in the
  // middle of its parent, on top of any sibling made the same way, so tests with several buttons
  // move them apart through anchoredPosition.
  Button* ButtonFor(const char* name, const char* operation, Transform* parent) {
    GameObject* o = world.CreateObject(name, parent);
    o->AddComponent<UIRect>()->sizeDelta = {100, 40};
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    OperationBinding binding;
    binding.target = menu->gameObject();
    binding.operation = operation;
    button->onClick.push_back(binding);
    return button;
  }
  void Send(const SDL_Event& event) {
    // SDL_PushEvent takes a pointer to a non-const event, hence the copy. The event only waits in
    // SDL's queue; nothing reacts to it before the next Poll.
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
  }

  World world;
  Menu* menu;
  Button* continueButton;
  RecordingSink sink;
};

TEST_F(DevicesTest, AButtonClickedWithTheMouseCallsItsOperation) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  // Drops whatever earlier tests or the making of the window left in SDL's queue, so that Poll
  // sees just the events sent below.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  Send(MouseButton(160, 90, true));
  ASSERT_TRUE(input.Poll(world, 1 / 60.f));
  EXPECT_EQ(input.pointerLook().pressed, continueButton) << "held down, the button shows pressed";
  EXPECT_TRUE(menu->calls.empty()) << "a click lands on release";
  // Let go two points to the right and one down from the press, still on the button: a click needs
  // the same button at both ends, not the same point.
  Send(MouseButton(162, 91, false));
  input.Poll(world, 1 / 60.f);
  EXPECT_EQ(menu->calls, std::vector<std::string>{"ContinuePressed"});

  Send(MouseButton(160, 90, true));
  // Press and release wait in the queue together and are handled in order by one Poll, so the
  // button is judged at each event and not once a frame.
  Send(MouseButton(10, 10, false));
  input.Poll(world, 1 / 60.f);
  EXPECT_EQ(menu->calls.size(), 1u) << "pressed, then let go off the button: no click";
  EXPECT_TRUE(sink.log.empty()) << "menu clicks are not shots";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_FALSE(input.Poll(world, 1 / 60.f)) << "closing the window ends the run";
}

TEST_F(DevicesTest, LosingFocusLetsGoOfEverythingAndPressesTheShownPauseButton) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;

  // Running is a held control, so without a release on focus loss it would stay on: the key's own
  // up event would go to another window.
  input.Handle(world, Key(SDLK_LSHIFT, true));
  input.Handle(world, focusLost);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"press Run", "release Run"})) << "a run held when focus went ends";
  EXPECT_TRUE(menu->calls.empty()) << "no pause button shown (a menu): nothing to pause";

  Button* pause = ButtonFor("Button-Pause", "PauseGameButtonPressed", &continueButton->transform().root());
  input.Handle(world, focusLost);
  EXPECT_EQ(menu->calls, std::vector<std::string>{"PauseGameButtonPressed"});
  // The same event is sent again with the button inactive but still in the world, so existing is
  // not enough: it has to be shown.
  pause->gameObject().SetActive(false);
  input.Handle(world, focusLost);
  EXPECT_EQ(menu->calls.size(), 1u) << "a hidden pause button is not pressed";

  // In play: no menu, no pause button; the player's own pause control pauses, once.
  sink.log.clear();
  // The pause button is hidden already, so this leaves no button on the screen. That is what
  // counts as play, and the Pause control is pressed in place of a button.
  continueButton->gameObject().SetActive(false);
  input.Handle(world, focusLost);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"press Pause", "release Pause"}));
  sink.log.clear();
  // A time scale of 0 is how the device tells that the game is paused already.
  world.time().SetTimeScale(0);
  input.Handle(world, focusLost);
  EXPECT_TRUE(sink.log.empty()) << "already paused: the control flips, so it is left alone";
}

TEST_F(DevicesTest, EachFingerIsAControlsOrLooksOrPressesAWidget) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  sink.controlsUpToX = 80;  // the left quarter holds the joystick
  // The first finger lands left of controlsUpToX and the sink takes it; the second lands right of
  // it, is refused and becomes the looking finger. SDL's id 11 appears in the log as finger 1, so
  // the sink is given the device's own small numbers.
  input.Handle(world, Finger(SDL_FINGERDOWN, 11, 0.1f, 0.8f));   // thumb on the joystick
  input.Handle(world, Finger(SDL_FINGERDOWN, 12, 0.8f, 0.2f));   // another finger on free space
  // This move ends further right and higher, and still belongs to the joystick: the landing point
  // decides a finger's role until it lifts.
  input.Handle(world, Finger(SDL_FINGERMOTION, 11, 0.15f, 0.7f));
  input.Handle(world, Finger(SDL_FINGERMOTION, 12, 0.9f, 0.1f));
  EXPECT_EQ(sink.log, (std::vector<std::string>{"finger 1 down", "finger 1 moved"}))
      << "the thumb stays the joystick's";
  EXPECT_GT(sink.motion["Mouse X"], 0) << "dragging free space right looks right";
  EXPECT_GT(sink.motion["Mouse Y"], 0) << "and dragging up looks up";
  input.Handle(world, Finger(SDL_FINGERUP, 11, 0.15f, 0.7f));
  input.Handle(world, Finger(SDL_FINGERUP, 12, 0.9f, 0.1f));
  ASSERT_FALSE(sink.log.empty());
  // Finger 12 was lifted last, so finger 1 at the end of the log also shows that the sink hears
  // nothing of a finger it refused.
  EXPECT_EQ(sink.log.back(), "finger 1 up");

  // The middle lies right of controlsUpToX, so the sink refuses the finger and the Continue button
  // under it gets the press.
  input.Handle(world, Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f));
  input.Handle(world, Finger(SDL_FINGERUP, 13, 0.5f, 0.5f));
  EXPECT_EQ(menu->calls, std::vector<std::string>{"ContinuePressed"}) << "a tap on a menu button presses it";
}

TEST_F(DevicesTest, TheMouseLeavesTheLookPadToFingersAndTakesTheOnScreenButtons) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  // A look pad over the right half of the screen, as the rig lays it out.
  GameObject* pad = world.CreateObject("LookPad", &continueButton->transform().root());
  auto* padRect = pad->AddComponent<UIRect>();
  padRect->anchorMin = {0.5f, 0};
  padRect->anchorMax = {1, 1};
  // With the anchors spread over half the width and the full height, a zero sizeDelta adds nothing
  // to them, so the pad fills exactly the right half.
  padRect->sizeDelta = {0, 0};
  pad->AddComponent<rig::TouchPad>();
  sink.controlsUpToX = 1000;  // the sink would take any finger offered

  // x = 300 is over the pad. The sink would accept it, being below 1000, so an empty log means
  // that the mouse was held back before the sink was asked.
  input.Handle(world, MouseButton(300, 90, true));
  input.Handle(world, MouseButton(300, 90, false));
  EXPECT_TRUE(sink.log.empty()) << "a click on the look pad is not a finger on it";
  input.Handle(world, MouseButton(20, 170, true));
  input.Handle(world, MouseButton(20, 170, false));
  EXPECT_EQ(sink.log, (std::vector<std::string>{"finger 0 down", "finger 0 up"})) << "elsewhere the mouse is finger 0";
}

// Starts from the place, where Key starts from the label, and can carry modifiers. The label comes
// from SDL's own layout table, which needs video started, so SharedGl() has to be called first.
SDL_Event ScancodeKey(SDL_Scancode key, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST_F(DevicesTest, F11AndAltEnterSwitchFullScreenThroughTheStoredOption) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  ASSERT_FALSE(gl.window->fullscreen());
  InputDevices input(*gl.window, sink);
  input.Handle(world, ScancodeKey(SDL_SCANCODE_F11, true));
  // The default of -1 tells an option that was not stored from a stored 0.
  EXPECT_EQ(world.settings().GetInt("Fullscreen", -1), 1) << "F11 in a window asks for full screen";
  // Put back to 0 by hand, so that a repeat which wrongly switched would show up as 1.
  world.settings().SetInt("Fullscreen", 0);
  input.Handle(world, ScancodeKey(SDL_SCANCODE_F11, true, KMOD_NONE, true));
  EXPECT_EQ(world.settings().GetInt("Fullscreen", -1), 0) << "a held key switches once";
  input.Handle(world, ScancodeKey(SDL_SCANCODE_RETURN, true));
  EXPECT_EQ(world.settings().GetInt("Fullscreen", -1), 0) << "Enter alone is no switch";
  input.Handle(world, ScancodeKey(SDL_SCANCODE_RETURN, true, KMOD_LALT));
  EXPECT_EQ(world.settings().GetInt("Fullscreen", -1), 1);
  EXPECT_TRUE(sink.log.empty()) << "neither key reaches the game's controls";
}

TEST_F(DevicesTest, TouchOnlyControlsShowForAFingerAndHideForTheMouseUnlessTheOptionSaysOtherwise) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Sends one event, runs one Poll and returns whether the touch-only controls show after it. An
  // event passed to Send alone takes effect with the next call.
  const auto shownAfter = [&](const SDL_Event& event) {
    Send(event);
    input.Poll(world, 1 / 60.f);
    return rig::Controls::Of(world).touchOnlyControlsShown();
  };
  struct Case {
    int option;  // -1: not stored (automatic)
    bool afterFinger, afterMouse;
  };
  // The rows share one world and one device. The row without a stored option has to be first,
  // because the later ones store theirs and nothing removes it. Options -1 and 0 follow the last
  // device used, 1 shows the controls throughout and 2 hides them throughout.
  for (const Case c : {Case{-1, true, false}, Case{0, true, false}, Case{1, true, true}, Case{2, false, false}}) {
    SCOPED_TRACE(c.option);
    if (c.option >= 0) world.settings().SetInt("TouchControls", c.option);
    // Each row before ended with the mouse, so the automatic rows start hidden, and a lifted
    // finger must not change that. The corner at 0.99 keeps the finger off the Continue button.
    EXPECT_EQ(shownAfter(Finger(SDL_FINGERUP, 21, 0.99f, 0.99f)), c.option == 1) << "a lifted finger is not a touch player yet";
    EXPECT_EQ(shownAfter(Finger(SDL_FINGERDOWN, 21, 0.99f, 0.99f)), c.afterFinger);
    Send(Finger(SDL_FINGERUP, 21, 0.99f, 0.99f));
    EXPECT_EQ(shownAfter(MouseButton(319, 1, true)), c.afterMouse);
    Send(MouseButton(319, 1, false));
    input.Poll(world, 1 / 60.f);
  }
}

TEST(MouseRecapture, TheMouseIsCapturedAgainWhenTheGameGoesOnAfterAPause) {
  MouseRecapture rule;
  bool captured = true;
  // One frame of the window: the rule's answer applied as the window applies it.
  const auto frame = [&](bool paused, bool newScene = false) {
    // Frame answers in two ways: its result asks for the mouse to be captured, and release is set
    // when it must be let go. Here release is applied first, so a capture asked for in the same
    // frame would win.
    bool release = false;
    const bool capture = rule.Frame(captured, paused, newScene, release);
    if (release) captured = false;
    if (capture) captured = true;
    return captured;
  };
  EXPECT_TRUE(frame(false)) << "in play the capture is left alone";
  EXPECT_FALSE(frame(true)) << "a pause hands the mouse to the menus";
  EXPECT_FALSE(frame(true));
  EXPECT_TRUE(frame(false)) << "resuming takes it back";

  // Escape frees the mouse before the pause begins, so at the pause captured is already false. The
  // rule has to remember from this call that the mouse was the game's, or it would not take it
  // back afterwards.
  rule.EscapePressed();
  captured = false;  // Escape lets go at once
  EXPECT_FALSE(frame(false)) << "before its pause begins, nothing is taken back";
  EXPECT_FALSE(frame(true));
  EXPECT_TRUE(frame(false)) << "the game going on after Escape's pause takes it back";

  EXPECT_FALSE(frame(true));
  // Focus is lost during the pause, which cancels the recapture that the pause would otherwise
  // have earned: the next unpaused frame leaves the mouse free.
  rule.FocusLost();
  EXPECT_FALSE(frame(false)) << "a player who left the window clicks back in";

  // Set by hand, as the player's click back into the window would do.
  captured = true;
  EXPECT_FALSE(frame(false, /*newScene=*/true)) << "a new scene hands the mouse to its menus";
  EXPECT_FALSE(frame(false)) << "and keeps it there";
  captured = false;
  EXPECT_FALSE(frame(false)) << "a mouse never captured is never taken";
}

TEST_F(DevicesTest, KeysMoveAFocusOverTheMenuAndPressWhatItRestsOn) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  Transform* canvas = &continueButton->transform().root();
  // Back above Continue, Options below it; a pause button in the corner is play's, not the menu's.
  Button* options = ButtonFor("Options", "OptionsPressed", canvas);
  // anchoredPosition counts upwards from the middle, so -45 is below Continue and 45 above it.
  // With buttons 40 points high that leaves gaps of 5, and none covers another.
  options->GetComponent<UIRect>()->anchoredPosition = {0, -45};
  Button* back = ButtonFor("Back", "BackPressed", canvas);
  back->GetComponent<UIRect>()->anchoredPosition = {10, 45};
  // Marks the button that Escape presses, wherever the focus is at the time.
  back->cancel = true;
  Button* pause = ButtonFor("Button-Pause", "PauseGameButtonPressed", canvas);
  pause->GetComponent<UIRect>()->anchoredPosition = {120, 70};
  const Vector2 screen = gl.window->pointSize();
  // Back stands 10 points to the right of the others and still comes first: the order goes by
  // height here.
  EXPECT_EQ(MenuNavigation::Reachable(world, screen), (std::vector<Selectable*>{back, continueButton, options}))
      << "top to bottom, the pause button left out";

  input.Handle(world, Key(SDLK_DOWN, true));
  EXPECT_EQ(input.pointerLook().focused, back) << "the first key shows where the focus starts";
  input.Handle(world, Key(SDLK_DOWN, true));
  EXPECT_EQ(input.pointerLook().focused, continueButton);
  input.Handle(world, Key(SDLK_DOWN, true));
  // One press more than there are buttons: the focus has to stay on Options and not wrap round to
  // Back.
  input.Handle(world, Key(SDLK_DOWN, true));
  EXPECT_EQ(input.pointerLook().focused, options) << "the last stays focused at the edge";
  input.Handle(world, Key(SDLK_UP, true));
  input.Handle(world, Key(SDLK_RETURN, true));
  EXPECT_EQ(menu->calls, std::vector<std::string>{"ContinuePressed"}) << "Enter presses the focused button";
  // The focus rested on Continue, so Tab moves it on to the next button down, as the down arrow
  // would.
  input.Handle(world, Key(SDLK_TAB, true));
  EXPECT_EQ(input.pointerLook().focused, options);
  input.Handle(world, Key(SDLK_ESCAPE, true));
  EXPECT_EQ(menu->calls.back(), "BackPressed") << "Escape presses the panel's way back";
  EXPECT_TRUE(sink.log.empty()) << "menu keys are not the game's: no pause, no jump";

  // A dialog over the menu: only its own button can be reached.
  GameObject* cover = world.CreateObject("Dialog", canvas);
  // As large as the canvas, so its image lies over all the buttons made before it. Ok is a child
  // of the dialog, so it is in front of that image.
  cover->AddComponent<UIRect>()->sizeDelta = {320, 180};
  cover->AddComponent<Image>();
  Button* ok = ButtonFor("Ok", "OptionsPressed", &cover->transform());
  ok->GetComponent<UIRect>()->anchoredPosition = {0, 20};
  EXPECT_EQ(MenuNavigation::Reachable(world, screen), std::vector<Selectable*>{ok});
  // The focus was on Options, now behind the dialog and out of reach. Space therefore puts the
  // focus on Ok.
  input.Handle(world, Key(SDLK_SPACE, true));
  EXPECT_EQ(input.pointerLook().focused, ok);

  // In play: nothing but the pause button; the arrows walk.
  cover->SetActive(false);
  continueButton->gameObject().SetActive(false);
  options->gameObject().SetActive(false);
  back->gameObject().SetActive(false);
  // Ok went out of sight with its dialog, so just the pause button is left. It does not count as a
  // menu, and the arrow reaches the sink as walking.
  input.Handle(world, Key(SDLK_UP, true));
  EXPECT_EQ(sink.axes["Vertical"], 1);
}

TEST_F(DevicesTest, APadsLeftStickStepsTheFocusAndAHeldStickStepsAgainAfterADelay) {
  Transform* canvas = &continueButton->transform().root();
  continueButton->gameObject().SetActive(false);
  std::vector<Selectable*> column;
  // The rows lie at heights of 60, 20, -20 and -60. Being 30 points high, they keep 10 points
  // between them and all fit on the 180-point canvas.
  for (int i = 0; i < 4; ++i) {
    Button* button = ButtonFor("Row", "OptionsPressed", canvas);
    button->GetComponent<UIRect>()->sizeDelta = {100, 30};
    button->GetComponent<UIRect>()->anchoredPosition = {0, 60.0f - 40.0f * static_cast<float>(i)};
    column.push_back(button);
  }
  const Vector2 screen(320, 180);
  ASSERT_EQ(MenuNavigation::Reachable(world, screen), column);
  MenuNavigation navigation;
  // Each frame is a tenth of a second, so the frame counts below are times: 3 frames are 0.3 s. No
  // window or pad takes part; the stick's value goes straight to MenuNavigation.
  const auto hold = [&](Vector2 stick, int frames) {
    for (int i = 0; i < frames; ++i) navigation.StickFrame(world, stick, 0.1f, screen);
  };
  hold({0, -0.3f}, 5);
  EXPECT_EQ(navigation.focused(), nullptr) << "a stick barely leaned does nothing";
  // The slight sideways lean of 0.2 has to be ignored beside the full lean down.
  hold({0.2f, -1}, 1);
  EXPECT_EQ(navigation.focused(), column[0]) << "the first lean shows where the focus starts";
  // Counted from the first lean, no step has come after 0.3 s, one has come by 0.5 s and a second
  // by 0.7 s. Changing the delay or the pace in MenuNavigation has to keep the steps inside these
  // windows, or the frame counts must change too.
  hold({0.2f, -1}, 3);
  EXPECT_EQ(navigation.focused(), column[0]) << "held, it waits before stepping again";
  hold({0.2f, -1}, 2);
  EXPECT_EQ(navigation.focused(), column[1]);
  hold({0.2f, -1}, 2);
  EXPECT_EQ(navigation.focused(), column[2]) << "then steps at a steady pace";
  // One frame with the stick centred ends the hold, so the next lean steps in its first frame and
  // does not wait for the pace.
  hold({0, 0}, 1);
  hold({0, -0.9f}, 1);
  EXPECT_EQ(navigation.focused(), column[3]) << "let go and leaned again, it steps at once";
  hold({0, 0}, 1);
  hold({0, 1}, 1);
  EXPECT_EQ(navigation.focused(), column[2]) << "up goes up";
}

TEST_F(DevicesTest, AGamepadPluggedInMovesAimsAndFires) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  continueButton->gameObject().SetActive(false);  // in play: the pad's buttons are the game's
  // The offscreen window never has focus, and SDL drops pad events of an unfocused game.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Makes a controller in software with SDL's full set of axes and buttons and no hats. The result
  // is a device index, negative on failure; the index is what opening and detaching take.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The test needs a handle of its own to move the sticks. InputDevices is told nothing and has to
  // find the pad itself in the Poll that follows.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  input.Poll(world, 1 / 60.f);
  EXPECT_EQ(input.gamepad().connected(), 1) << "hot-plugged";

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);     // left stick pushed up
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);     // right stick right
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // Values set on a virtual pad are held back until SDL updates its joysticks, so this call comes
  // between setting them and polling.
  SDL_JoystickUpdate();
  // The stick gives a turning speed, so the frame's length matters: a full lean over 0.5 s adds
  // half of kLookPerSecond.
  input.Poll(world, 0.5f);
  EXPECT_FLOAT_EQ(sink.axes["Vertical"], 1) << "stick up walks forward";
  EXPECT_NEAR(sink.motion["Mouse X"], Gamepad::kLookPerSecond * 0.5f, 1e-3f) << "a full lean for half a second";
  EXPECT_EQ(sink.log, (std::vector<std::string>{"press Attack", "press Jump"}));

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  input.Poll(world, 1 / 60.f);
  EXPECT_EQ(input.gamepad().connected(), 0) << "unplugged";
  // Searched for and not compared with the whole log, because the A button was held as well and
  // may have left a release of its own.
  EXPECT_NE(std::find(sink.log.begin(), sink.log.end(), "release Attack"), sink.log.end())
      << "unplugging lets go of the trigger";
  EXPECT_FLOAT_EQ(sink.axes["Vertical"], 0);
}

TEST_F(DevicesTest, APadAndAFingerEachLookByTheirOwnStoredPair) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The player's input turns every look motion by the mouse's pair, so a pad or a finger gives
  // its own pair over the mouse's: here the pad turns 3 / 2 and tilts 1 / 1, touch 1 / 2 and 2 / 1.
  world.settings().SetFloat("HorizontalLookScale", 2);
  // The scales that are not stored here count as 1: the mouse's vertical one, the pad's vertical
  // one and touch's horizontal one.
  world.settings().SetFloat("PadHorizontalLookScale", 3);
  world.settings().SetFloat("TouchVerticalLookScale", 2);
  InputDevices input(*gl.window, sink);
  continueButton->gameObject().SetActive(false);  // in play
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  input.Poll(world, 1 / 60.f);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
  SDL_JoystickUpdate();
  input.Poll(world, 0.5f);
  // Both axes at their end make a lean of length 1.41, which ShapeStick cuts to 1 along the
  // diagonal. Each axis therefore gets about 0.7071 of the full speed, for half a second.
  const float lean = Gamepad::kLookPerSecond * 0.5f * ShapeStick({1, 1}, Gamepad::kDeadZone, Gamepad::kLookExponent).x;
  // The pad's 3 over the mouse's 2 gives the factor 1.5. The vertical pair is 1 over 1, and its
  // sign is negative because SDL's positive y is a stick pulled down.
  EXPECT_NEAR(sink.motion["Mouse X"], lean * 1.5f, 1e-2f);
  EXPECT_NEAR(sink.motion["Mouse Y"], -lean, 1e-2f);
  // The stick is centred and polled before the pad goes, so that no lean is left to add motion to
  // the finger checks below.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, 0);
  SDL_JoystickUpdate();
  input.Poll(world, 1 / 60.f);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  input.Poll(world, 1 / 60.f);

  // A drag of a tenth of the screen's height each way on free space.
  const Vector2 size = gl.window->pointSize();
  ASSERT_GT(size.x, 0);
  sink.motion.clear();
  input.Handle(world, Finger(SDL_FINGERDOWN, 21, 0.5f, 0.5f));
  // A finger's x is a fraction of the width and its y one of the height, so x is scaled by height
  // over width to cover the same distance. On a 320 × 180 window, 0.1 × 180 / 320 = 0.05625 of the
  // width is 18 points, as 0.1 is of the height.
  input.Handle(world, Finger(SDL_FINGERMOTION, 21, 0.5f + 0.1f * size.y / size.x, 0.4f));
  const float drag = TouchFingers::kLookPerScreen * 0.1f;
  // Touch's 1 over the mouse's 2 halves the turn, and touch's 2 over the mouse's 1 doubles the
  // tilt.
  EXPECT_NEAR(sink.motion["Mouse X"], drag * 0.5f, 1e-2f);
  EXPECT_NEAR(sink.motion["Mouse Y"], drag * 2, 1e-2f);
  input.Handle(world, Finger(SDL_FINGERUP, 21, 0.6f, 0.4f));

  // Changed in the options, a pair takes at the next frame.
  world.settings().SetFloat("PadHorizontalLookScale", 2);
  world.settings().SetFloat("TouchVerticalLookScale", 1);
  // The stored scales are taken up by a poll, so without this one the drag below would still be
  // doubled.
  input.Poll(world, 1 / 60.f);
  sink.motion.clear();
  input.Handle(world, Finger(SDL_FINGERDOWN, 22, 0.5f, 0.5f));
  input.Handle(world, Finger(SDL_FINGERMOTION, 22, 0.5f, 0.4f));
  // With touch's vertical scale now 1, like the mouse's, the same tenth of the height gives the
  // plain drag.
  EXPECT_NEAR(sink.motion["Mouse Y"], drag, 1e-2f);
  input.Handle(world, Finger(SDL_FINGERUP, 22, 0.5f, 0.4f));
}

TEST_F(DevicesTest, APadPlaysByItsStoredBindingsAndTheRebindingScreenBindsItsButtons) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Pad buttons are stored under SDL's own controller names, such as y or dpdown, one action to a
  // line. Forward is not among them.
  world.settings().SetString("PadBindings", "Jump=y\nReload=Forward\n");
  InputDevices input(*gl.window, sink);
  continueButton->gameObject().SetActive(false);  // in play: the pad's buttons are the game's
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  input.Poll(world, 1 / 60.f);
  // Holds the button for one Poll and lets it go for another, then returns a copy of what both
  // wrote. A press and a release within a single Poll could not be told from nothing happening in
  // the pad's state.
  const auto tap = [&](SDL_GameControllerButton button) {
    sink.log.clear();
    SDL_JoystickSetVirtualButton(stick, button, 1);
    SDL_JoystickUpdate();
    input.Poll(world, 1 / 60.f);
    SDL_JoystickSetVirtualButton(stick, button, 0);
    SDL_JoystickUpdate();
    input.Poll(world, 1 / 60.f);
    return sink.log;
  };
  EXPECT_EQ(tap(SDL_CONTROLLER_BUTTON_Y), (std::vector<std::string>{"press Jump", "release Jump"})) << "Y jumps now";
  EXPECT_EQ(tap(SDL_CONTROLLER_BUTTON_X), (std::vector<std::string>{"press Reload", "release Reload"}))
      << "a line naming no button is left out: X still reloads";

  // The rebinding screen and the devices meet in this object: listeningFor names the action
  // waiting for a button, and listeningDevice says which kind of device may supply it.
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(world);
  layout.listeningFor = "Crouch";
  layout.listeningDevice = rig::BindingDevice::Pad;
  // tap returns the log of the release as well, so neither the press that binds nor its letting go
  // may reach the sink.
  EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN).empty()) << "the button pressed for the screen is bound, not played";
  EXPECT_NE(world.settings().GetString("PadBindings").find("Crouch=dpdown\n"), std::string::npos);
  // The same InputDevices plays the new binding on the very next press; it need not be made again.
  EXPECT_EQ(tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN), (std::vector<std::string>{"press Crouch", "release Crouch"}));
  EXPECT_EQ(layout.Label(rig::BindingDevice::Pad, "dpdown"), "D-PAD DOWN");
  EXPECT_EQ(layout.Label(rig::BindingDevice::Pad, "leftshoulder"), "LB");

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  // A last poll lets this device take in the removal, so that the event does not wait in SDL's
  // queue for the next test.
  input.Poll(world, 1 / 60.f);
}

TEST_F(DevicesTest, TheRebindingScreenTakesAMouseButtonAndNeitherPlaysNorClicksWithIt) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  InputDevices input(*gl.window, sink);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  input.Poll(world, 1 / 60.f);
  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(world);
  // Sends both halves of a click and polls once, so a binding has to swallow the release along
  // with the press.
  const auto press = [&](uint8_t button) {
    // Over the menu's button, where a left click would press it.
    Send(MouseButton(160, 90, true, button));
    Send(MouseButton(160, 90, false, button));
    input.Poll(world, 1 / 60.f);
  };
  layout.listeningFor = "Zoom";
  press(SDL_BUTTON_MIDDLE);
  // Taking a button ends the listening, which is why the name is set again before each further
  // press.
  EXPECT_TRUE(layout.listeningFor.empty());
  EXPECT_NE(world.settings().GetString("KeyBindings").find("Zoom=Mouse Middle\n"), std::string::npos)
      << world.settings().GetString("KeyBindings");
  layout.listeningFor = "Attack";
  // The left button over Continue is the hard case: the same press could bind, click the menu or
  // fire, and just the first may happen.
  press(SDL_BUTTON_LEFT);
  EXPECT_NE(world.settings().GetString("KeyBindings").find("Attack=Mouse Left\n"), std::string::npos);
  EXPECT_TRUE(menu->calls.empty()) << "the press was the binding's, not a click";
  EXPECT_TRUE(sink.log.empty()) << "nor a shot";

  layout.listeningFor = "Jump";
  layout.listeningDevice = rig::BindingDevice::Pad;
  press(SDL_BUTTON_LEFT);
  EXPECT_EQ(layout.listeningFor, "Jump") << "while a pad's buttons are shown the mouse binds nothing";
  EXPECT_EQ(menu->calls, std::vector<std::string>{"ContinuePressed"}) << "and clicks as ever";
}

TEST_F(DevicesTest, APadsTriggersBindAsItsButtonsDo) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  EXPECT_TRUE(KnownPadButton("righttrigger"));
  EXPECT_FALSE(KnownPadButton("leftx")) << "a stick is no button";
  // Swaps the two defaults, since without stored bindings the right trigger attacks and A jumps.
  world.settings().SetString("PadBindings", "Jump=righttrigger\nAttack=a\n");
  InputDevices input(*gl.window, sink);
  continueButton->gameObject().SetActive(false);  // in play: the pad is the game's
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  // A virtual pad's triggers span the whole axis: its lowest value is a trigger at rest.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  SDL_JoystickUpdate();
  input.Poll(world, 1 / 60.f);
  // Moves the trigger from rest to its end and back with a Poll at each, and returns what was
  // logged. Going back to 0 would not do, as that is half way along a virtual trigger's range.
  const auto pull = [&](SDL_GameControllerAxis trigger) {
    sink.log.clear();
    SDL_JoystickSetVirtualAxis(stick, trigger, 32767);
    SDL_JoystickUpdate();
    input.Poll(world, 1 / 60.f);
    SDL_JoystickSetVirtualAxis(stick, trigger, -32768);
    SDL_JoystickUpdate();
    input.Poll(world, 1 / 60.f);
    return sink.log;
  };
  const auto tap = [&](SDL_GameControllerButton button) {
    sink.log.clear();
    SDL_JoystickSetVirtualButton(stick, button, 1);
    SDL_JoystickUpdate();
    input.Poll(world, 1 / 60.f);
    SDL_JoystickSetVirtualButton(stick, button, 0);
    SDL_JoystickUpdate();
    input.Poll(world, 1 / 60.f);
    return sink.log;
  };
  EXPECT_EQ(pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), (std::vector<std::string>{"press Jump", "release Jump"}));
  EXPECT_EQ(tap(SDL_CONTROLLER_BUTTON_A), (std::vector<std::string>{"press Attack", "release Attack"}));
  EXPECT_EQ(pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT), (std::vector<std::string>{"press Zoom", "release Zoom"}))
      << "not stored: the default";

  rig::KeyboardLayout& layout = rig::KeyboardLayout::Of(world);
  layout.listeningFor = "Reload";
  // listeningDevice has not been set to the pad yet, so this pull may neither bind nor play Zoom,
  // which the left trigger still has.
  EXPECT_TRUE(pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT).empty()) << "while the keys are shown a pull plays nothing";
  EXPECT_EQ(layout.listeningFor, "Reload") << "and binds nothing";
  layout.listeningDevice = rig::BindingDevice::Pad;
  EXPECT_TRUE(pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT).empty()) << "the trigger pulled for the screen is bound, not played";
  EXPECT_NE(world.settings().GetString("PadBindings").find("Reload=lefttrigger\n"), std::string::npos);
  // The trigger played Zoom before. A log with nothing but Reload shows that the new binding took
  // it away from Zoom.
  EXPECT_EQ(pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT), (std::vector<std::string>{"press Reload", "release Reload"}));
  EXPECT_EQ(layout.Label(rig::BindingDevice::Pad, "lefttrigger"), "LT");

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  input.Poll(world, 1 / 60.f);
}

}  // namespace
}  // namespace render::testing

namespace render::testing {
namespace {

// The real rig behind the devices: what a person does in the window is what the player reads.
TEST(RigInput, WindowEventsReachTheRigsNamedControlsAndItsOnScreenButtons) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.window, nullptr);
  World world;
  GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>()->referenceResolution = {320, 180};
  canvasObject->AddComponent<UIRect>();
  // The fire button in the bottom-right corner, 60 × 60 points.
  GameObject* fire = world.CreateObject("Button-Fire", &canvasObject->transform());
  auto* fireRect = fire->AddComponent<UIRect>();
  // Anchors and pivot share the bottom-right corner, so the button grows left and up from it, over
  // x 260 to 320 of the 320 × 180 canvas and the lowest 60 points. The finger at 0.95, 0.95 falls
  // at 304, 171 from the top left, well inside.
  fireRect->anchorMin = fireRect->anchorMax = fireRect->pivot = {1, 0};
  fireRect->sizeDelta = {60, 60};
  fire->AddComponent<Image>();
  // This name ties the on-screen button to the control that is asked for below as Attack.
  fire->AddComponent<rig::TouchButton>()->buttonName = "Attack";
  world.RunFrame(16'666'667);

  // Declared before input, which is given a reference to it, so that it is destroyed after input.
  std::unique_ptr<ControlSink> sink = RigControlSink(world);
  InputDevices input(*gl.window, *sink);
  rig::Controls& controls = rig::Controls::Of(world);
  input.Handle(world, Key(SDLK_w, true));
  input.Handle(world, Key(SDLK_r, true));
  input.Handle(world, Finger(SDL_FINGERDOWN, 7, 0.95f, 0.95f));  // a thumb on the fire button
  input.Handle(world, Finger(SDL_FINGERDOWN, 8, 0.3f, 0.3f));    // a finger on free space, dragged right
  input.Handle(world, Finger(SDL_FINGERMOTION, 8, 0.4f, 0.3f));
  // The controls are read after a frame has run on the events, and GetButtonDown tells of a press
  // in that frame alone, so the checks have to come before the next RunFrame.
  world.RunFrame(16'666'667);
  EXPECT_FLOAT_EQ(controls.GetAxis("Vertical"), 1);
  EXPECT_TRUE(controls.GetButtonDown("Reload"));
  EXPECT_TRUE(controls.GetButton("Attack")) << "the on-screen fire button holds its finger";
  EXPECT_GT(controls.GetAxis("Mouse X"), 0) << "the drag looks right";

  input.Handle(world, Key(SDLK_w, false));
  input.Handle(world, Finger(SDL_FINGERUP, 7, 0.95f, 0.95f));
  world.RunFrame(16'666'667);
  EXPECT_FLOAT_EQ(controls.GetAxis("Vertical"), 0);
  EXPECT_TRUE(controls.GetButtonUp("Attack"));
  // Finger 8 is still down but has not moved since the frame before. Look motion belongs to one
  // frame, so a resting finger must not go on turning the view.
  EXPECT_FLOAT_EQ(controls.GetAxis("Mouse X"), 0) << "no drag this frame, no look";
}

}  // namespace
}  // namespace render::testing
