/*
 * Feeds scripted buttons and axes to the player's input and checks what comes out. The first test
 * follows the mouse look from the raw axes through sensitivity, acceleration and time scale to the
 * camera's yaw. The second follows one pass per frame, in which held and pressed buttons start and
 * stop the player's activities and the stick becomes its movement, unless gameplay input is off or
 * the player is dead.
 */
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using namespace fwtest;

TEST(PlayerInput, LookFollowsSensitivityAccelerationAndInversionOncePerFrame) {
  struct Case {
    const char* what;
    float timeScale;
    bool acceleration;
    float threshold;
    bool invert;
    bool gameplay;
    Vector2 expected;
  };
  // Sensitivity (2, 3) and raw look (3, 4): a move of 5 in a 1/60 s frame.
  const Case cases[] = {
      {"plain: y negated, so pushing up looks up", 1, false, 0, false, true, {6, -12}},
      {"inverted", 1, false, 0, true, true, {6, 12}},
      {"accelerated past the threshold: the speed adds to the sensitivity", 1, true, 4, false, true, {21, -32}},
      {"below the threshold no acceleration", 1, true, 6, false, true, {6, -12}},
      {"half time scale halves the raw move", 0.5f, false, 0, false, true, {3, -6}},
      {"paused time gives no look", 0, false, 0, false, true, {0, 0}},
      {"a free cursor blocks look", 1, false, 0, false, false, {0, 0}},
  };
  // Each case gets a world of its own, since the look is kept for the frame and the camera's yaw
  // adds up. In the accelerated case the speed of 5 turns the sensitivity (2, 3) into (7, 8), so
  // the raw (3, 4) becomes (21, -32).
  for (const Case& c : cases) {
    PlayerWorld w;
    PlayerParts p = w.AddPlayer();
    p.input->mouseLookSensitivity = {2, 3};
    p.input->mouseLookAcceleration = c.acceleration;
    p.input->mouseLookAccelerationThreshold = c.threshold;
    p.input->mouseLookInvert = c.invert;
    p.input->allowGameplayInput = c.gameplay;
    p.input->axes["Mouse X"] = 3;
    p.input->axes["Mouse Y"] = 4;
    w.world.time().SetTimeScale(c.timeScale);
    const float yaw = p.camera->yaw();
    w.Frames(1);  // the camera asked for the look as it turned
    // Counted after the frame, when the camera has already caused the axes to be read. The two
    // calls that follow must be answered from the look kept for this frame, or the count would
    // rise.
    const int reads = p.input->axisReads;
    const Vector2 look = p.input->GetMouseLook();
    EXPECT_NEAR(look.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(look.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_EQ(p.input->GetMouseLook(), look) << c.what;
    EXPECT_EQ(p.input->axisReads, reads) << c.what << ": asked again in the frame, the look is not read again";
    EXPECT_NEAR(p.camera->yaw(), yaw + c.expected.x, 1e-3f) << c.what << ": the camera turned by the look";
  }
}

TEST(PlayerInput, ThePassTurnsButtonsAndAxesIntoTheActivities) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer({}, {"Pistol", "Shotgun01"});
  // Both weapons have to be carried before the next-weapon button can choose one; the Pistol is
  // given first and is the one chosen below.
  p.inventory->TryGiveItem(BankType("Pistol", 12));
  p.inventory->TryGiveItem(BankType("Shotgun01", 8));
  ScriptedInput& in = *p.input;
  in.axes["Horizontal"] = 0.5f;
  in.axes["Vertical"] = -1;
  in.held = {"Run", "Zoom"};
  w.Frames(1);
  EXPECT_EQ(p.player->moveInput, Vector2(0.5f, -1));
  EXPECT_FLOAT_EQ(p.player->climbInput, -1) << "the climb input is the vertical axis";
  EXPECT_TRUE(p.player->run.active());
  EXPECT_TRUE(p.player->run.fromPlayerInput());
  EXPECT_TRUE(p.player->zoom.active());

  // Run stays held on purpose: it is the crouch that has to end the run, not a released button.
  in.held = {"Run", "Crouch"};
  w.Frames(2);
  EXPECT_TRUE(p.player->crouch.active());
  EXPECT_FALSE(p.player->run.active()) << "crouching stops the run and keeps it from starting";
  EXPECT_FALSE(p.player->zoom.active()) << "letting go stops the zoom";

  in.held.clear();
  in.Press("SetNextWeapon");
  w.Frames(1);
  EXPECT_EQ(p.player->currentWeaponName(), "Pistol");
  // Waits for the weapon change to finish, since no other change is accepted while one is running.
  w.Seconds(0.5f);
  in.Press("ClearWeapon");
  w.Frames(1);
  EXPECT_EQ(p.player->currentWeaponIndex(), 0) << "the clear-weapon button puts the weapon away";

  in.Press("Pause");
  w.Frames(1);
  EXPECT_TRUE(p.player->paused());
  EXPECT_FLOAT_EQ(w.world.time().timeScale(), 0);
  // Frames go on being counted at time scale 0, so a press still arrives while paused. If the
  // input pass stopped with game time, the button could not end the pause.
  in.Press("Pause");
  w.Frames(1);
  EXPECT_FALSE(p.player->paused()) << "the pause button flips the paused flag";

  p.input->allowGameplayInput = false;
  in.held = {"Run"};
  w.Frames(1);
  // The axes still hold 0.5 and -1 from the start of the test, so a zero here comes from the block
  // and not from an idle stick.
  EXPECT_EQ(p.player->moveInput, Vector2(0, 0)) << "no gameplay input: no movement";
  EXPECT_FALSE(p.player->run.active());

  p.input->allowGameplayInput = true;
  p.player->dead.Start();
  w.Frames(1);
  EXPECT_EQ(p.player->moveInput, Vector2(0, 0)) << "the dead are not moved by the stick";
  EXPECT_FALSE(p.player->run.active());
}

}  // namespace
