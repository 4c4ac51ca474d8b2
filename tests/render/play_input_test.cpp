/*
 * Drives a real game world with synthetic SDL events and checks that the player walks, turns,
 * rebinds a key and pauses. Each test gets a fresh world with the "Floor" scene loaded, while the
 * window and the content library are opened once and shared. An event goes through the input
 * devices into the control sink, and its effect shows only once frames have run, so the tests
 * alternate between feeding input and advancing the world. Results are read back as the player's z
 * position, the camera's yaw or the world's time scale.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "engine/settings/settings_store.h"
#include "framework/player/first_person_camera.h"
#include "game/register_game_types.h"
#include "offscreen_gl.h"
#include "render/input/gamepad.h"
#include "render/input/input_devices.h"
#include "render/input/keyboard_mouse.h"
#include "render/input/rig_control_sink.h"
#include "rig/key_bindings.h"

namespace render::testing {
namespace {

using namespace engine;
// One frame at 60 Hz in nanoseconds: 40 frames come to 666,666,680 ns, the two thirds of a second
// the walking tests hold a key.
constexpr int64_t kFrame = 16'666'667;

// The static initialiser runs on the first call only, so the types are registered once however
// many fixtures are built.
ContentLibrary& Content() {
  static std::unique_ptr<ContentLibrary> content = [] {
    RegisterEngineTypes(TypeRegistry::Global());
    game::RegisterGameTypes(TypeRegistry::Global());
    std::vector<ContentError> errors;
    auto library = ContentLibrary::Open(UC_CONTENT_DIR, errors);
    EXPECT_TRUE(library && errors.empty()) << (errors.empty() ? "" : errors.front().ToString());
    return library;
  }();
  return *content;
}

// The first floor as shipped, with the window's devices playing it through the rig.
class PlayInput : public ::testing::Test {
protected:
  PlayInput() {
    WorldOptions options;
    options.seed = 3;
    options.scenes = &Content();
    options.project = Content().project();
    // Settings live in memory and belong to this world, so a key rebound in one test does not
    // carry over into the next.
    options.settings = SettingsStore::OpenInMemory();
    world = std::make_unique<World>(std::move(options));
  }
  void SetUp() override {
    ASSERT_NE(SharedGl().window, nullptr);
    ASSERT_TRUE(world->LoadSceneNow("Floor"));
    Frames(30);  // armed, standing on the floor
    player = world->Find("Player");
    ASSERT_NE(player, nullptr);
    eye = player->GetComponentInChildren<fw::FirstPersonCamera>();
    ASSERT_NE(eye, nullptr);
    sink = RigControlSink(*world);
    // The devices are built on the sink, so the sink has to exist first. Members are destroyed in
    // reverse order of declaration, which takes the devices down before the sink and the sink
    // before the world.
    input = std::make_unique<InputDevices>(*SharedGl().window, *sink);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
  }
  // A key of a US layout, known by its place as the window knows keys.
  SDL_Event Key(SDL_Scancode key, bool down) {
    // Zeroed first, so every field but the type and the scancode is 0, the layout-dependent key
    // code included.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    return e;
  }
  float Forward() const { return Vector3(player->transform().position()).z; }

  std::unique_ptr<World> world;
  GameObject* player = nullptr;
  fw::FirstPersonCamera* eye = nullptr;
  std::unique_ptr<ControlSink> sink;
  std::unique_ptr<InputDevices> input;
};

TEST_F(PlayInput, HeldKeysWalkThePlayerAndTheMouseTurnsIt) {
  const float start = Forward();
  input->Handle(*world, Key(SDL_SCANCODE_W, true));
  Frames(40);
  input->Handle(*world, Key(SDL_SCANCODE_W, false));
  EXPECT_GT(Forward(), start + 0.5f) << "W held for two thirds of a second walks the player forward";
  // Two seconds to slow down before the resting position is sampled; the 20 frames after it must
  // then move the player less than 0.02.
  Frames(120);
  const float stopped = Forward();
  Frames(20);
  EXPECT_NEAR(Forward(), stopped, 0.02f) << "let go, the player comes to rest (the key's release reached the rig)";

  // The captured mouse, as the window hands it on while playing.
  KeyboardMouse mouse(*sink);
  const float yaw = eye->yaw();
  for (int i = 0; i < 10; ++i) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 20;
    mouse.Handle(motion, /*mouseCaptured=*/true);
    Frames(1);
  }
  EXPECT_GT(eye->yaw(), yaw + 5) << "moving the mouse right turns the player right";
}

TEST_F(PlayInput, AKeyBoundOnTheRebindingScreenWalksThePlayerAndTheOldKeyNoLonger) {
  // Naming an action here makes the next key pressed its binding, and taking that key empties the
  // name again.
  rig::KeyboardLayout::Of(*world).listeningFor = "MoveForward";  // the screen's row was pressed
  input->Handle(*world, Key(SDL_SCANCODE_I, true));
  input->Handle(*world, Key(SDL_SCANCODE_I, false));
  EXPECT_TRUE(rig::KeyboardLayout::Of(*world).listeningFor.empty()) << "one key is taken";
  EXPECT_NE(world->settings().GetString("KeyBindings").find("MoveForward=I\n"), std::string::npos)
      << "the binding is stored at once";
  // Drops whatever is still queued in SDL, since the queue is shared by the whole process and
  // could hold events from elsewhere.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  input->Poll(*world, 1 / 60.f);  // the window's next frame reads the stored bindings

  const float start = Forward();
  input->Handle(*world, Key(SDL_SCANCODE_W, true));
  Frames(40);
  input->Handle(*world, Key(SDL_SCANCODE_W, false));
  Frames(60);
  EXPECT_NEAR(Forward(), start, 0.05f) << "W walks no more";
  input->Handle(*world, Key(SDL_SCANCODE_I, true));
  Frames(40);
  input->Handle(*world, Key(SDL_SCANCODE_I, false));
  EXPECT_GT(Forward(), start + 0.5f) << "the key under the right middle finger walks forward now";
}

TEST_F(PlayInput, AFingerDraggedOverFreeSpaceAndAPadsSticksTurnAndWalk) {
  const float yaw = eye->yaw();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 5;
  finger.tfinger.x = 0.55f;
  finger.tfinger.y = 0.3f;
  input->Handle(*world, finger);
  // Ten steps of 0.01 carry the finger from x = 0.55 to 0.65 in normalised window coordinates,
  // with y kept at 0.3.
  for (int i = 1; i <= 10; ++i) {
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.55f + 0.01f * static_cast<float>(i);
    input->Handle(*world, finger);
    Frames(1);
  }
  finger.type = SDL_FINGERUP;
  input->Handle(*world, finger);
  EXPECT_GT(eye->yaw(), yaw + 1) << "a drag to the right over free screen space looks right";

  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the offscreen window never has focus
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  input->Poll(*world, 1 / 60.f);
  const float start = Forward();
  // Measured afresh after the drag, so the turn it caused does not count towards the stick's.
  const float turned = eye->yaw();
  // SDL's vertical axes are negative upwards, so -32768 is fully up, while 32767 on the horizontal
  // axis is fully right.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  for (int i = 0; i < 40; ++i) {
    // A virtual axis value only becomes the joystick's state on an update, so this runs ahead of
    // the poll.
    SDL_JoystickUpdate();
    input->Poll(*world, 1 / 60.f);
    Frames(1);
  }
  EXPECT_GT(Forward() - start, 0.5f) << "the left stick pushed up walks";
  EXPECT_GT(eye->yaw(), turned + 5) << "the right stick leaned right turns";
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  input->Poll(*world, 1 / 60.f);
}

TEST_F(PlayInput, LosingTheWindowsFocusPausesTheGame) {
  // Without a running clock at the start, the checks for 0 below would prove nothing.
  ASSERT_GT(world->time().timeScale(), 0);
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input->Handle(*world, focusLost);
  Frames(3);
  EXPECT_EQ(world->time().timeScale(), 0) << "game time stops";
  input->Handle(*world, focusLost);
  Frames(3);
  EXPECT_EQ(world->time().timeScale(), 0) << "and a second loss of focus does not unpause it";
}

}  // namespace
}  // namespace render::testing
