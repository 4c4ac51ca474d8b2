/*
 * Drives a player in a small world with scripted input and reads its public state back after a
 * number of frames. Pausing, view rotation, lookup and ladder climbing go through the player
 * itself, while the pain flash and the crosshair sit on its camera object and react to its damage
 * and its zoom. Game time moves on as a test runs frames, so a check made before the next frame
 * sees the immediate effect of a call.
 */
#include <gtest/gtest.h>

#include "framework/player/climbable.h"
#include "framework/player/pain_display.h"
#include "framework/player/simple_crosshair.h"
#include "framework/timer.h"
#include "player_fixture.h"

namespace {

using namespace fwtest;

TEST(LocalPlayer, PausingStopsGameTimeAndIsAPlainFlag) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  // Half speed lets the resume be told apart from a plain reset to 1. The second SetPaused(true)
  // below comes when the scale is already 0: saving it again would bring back 0 instead of 0.5.
  w.world.time().SetTimeScale(0.5f);
  bool rang = false;
  fw::Timer::In(*p.player, 0.1f, [&] { rang = true; });
  p.input->axes["Vertical"] = 1;

  p.player->SetPaused(true);
  p.player->SetPaused(true);
  const Vector3 at = p.player->position();
  const float gameTime = w.world.time().time();
  w.Seconds(1);
  EXPECT_FLOAT_EQ(w.world.time().time(), gameTime) << "paused, game time stands still";
  EXPECT_FALSE(rang) << "and so do timers";
  EXPECT_EQ(p.player->position(), at) << "and the body, whatever the stick says";

  p.player->SetPaused(false);
  EXPECT_FALSE(p.player->paused()) << "paused twice, resumed once: running";
  EXPECT_FLOAT_EQ(w.world.time().timeScale(), 0.5f) << "the time scale from before the pause comes back";
  // Half a second of frames at scale 0.5 is 0.25 s of game time, enough for the 0.1 s timer to run
  // out.
  w.Seconds(0.5f);
  EXPECT_TRUE(rang);
  EXPECT_GT(p.player->position().z, at.z + 0.5f);
}

TEST(LocalPlayer, RotationIsPitchAndYawOfTheView) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  p.player->SetRotation({350, 90});
  EXPECT_NEAR(p.player->rotation().x, -10, 1e-3f) << "350 degrees of pitch is 10 up";
  EXPECT_NEAR(p.player->rotation().y, 90, 1e-3f);
  EXPECT_NEAR(p.root->transform().forward().x, 1, 1e-4f) << "the yaw turns the body";
  const Vector3 view = p.camera->forward();
  EXPECT_NEAR(view.y, std::sin(10 * math::kDeg2Rad), 1e-4f) << "the pitch tilts the camera, up for negative";
  EXPECT_NEAR(view.x, std::cos(10 * math::kDeg2Rad), 1e-4f);

  p.player->SetRotation({120, 0});
  EXPECT_NEAR(p.player->rotation().x, 89, 1e-3f) << "within the pitch limits";
  p.camera->renderingFieldOfView = 40;
  w.Frames(1);
  EXPECT_FLOAT_EQ(p.eye->GetComponent<Camera>()->fieldOfView, 40) << "the field of view reaches the engine camera";

  p.player->SetRotation({0, 0});
  // Amplitude times speed bounds the sway: 10 x 0.2 = 2 degrees on one axis and 2 x 0.2 = 0.4 on
  // the other. Both at their peak together give about 2.04 degrees, hence the limit of 2.1.
  p.camera->shakeSpeed = 0.2f;
  p.camera->shakeAmplitude = {10, 2, 0};
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    w.Frames(1);
    widest = std::max(widest, math::Angle(p.camera->forward(), p.root->transform().forward()));
    EXPECT_LE(std::abs(p.player->rotation().x), 1e-4f) << "the sway moves the view, not the pitch the player set";
  }
  EXPECT_GT(widest, 1.0f) << "a shaking camera sways";
  EXPECT_LT(widest, 2.1f) << "within amplitude x speed";
}

TEST(LocalPlayer, IsFoundWhileHiddenAndAScenesCopyDoesNotTakeOver) {
  PlayerWorld w;
  PlayerParts kept = w.AddPlayer();
  kept.root->SetActive(false);
  EXPECT_EQ(fw::LocalPlayer::Of(w.world), kept.player);
  kept.root->SetActive(true);
  PlayerParts copy = w.AddPlayer({5, 0, 0});
  EXPECT_EQ(fw::LocalPlayer::Of(w.world), kept.player) << "the first player stays the local player";
  w.world.Destroy(*kept.root);
  w.Frames(1);
  EXPECT_EQ(fw::LocalPlayer::Of(w.world), copy.player) << "once it is gone, the other one is found";
}

TEST(LocalPlayer, ClimbsALadderItInteractsWith) {
  PlayerWorld w;
  // The box spans y 0 to 6 with its near face at z = 0.9, so a capsule of radius 0.4 stops with
  // its centre at z = 0.5, the bound checked below.
  GameObject* ladder = w.AddBox("Ladder", {0, 3, 1}, {1, 6, 0.2f});
  ladder->AddComponent<fw::Climbable>();
  PlayerParts p = w.AddPlayer();
  w.Frames(1);
  EXPECT_TRUE(p.player->canInteract()) << "the ladder is within reach in front of the camera";
  p.input->Press("Interact");
  w.Frames(1);
  EXPECT_TRUE(p.player->climb.active());
  EXPECT_EQ(p.player->climbable(), ladder->GetComponent<fw::Climbable>());

  p.input->axes["Vertical"] = 1;
  w.Seconds(0.5f);
  EXPECT_GT(p.player->position().y, 1.02f + 1.5f) << "the climb input carries the player up the ladder";
  EXPECT_LT(p.player->position().z, 1 - 0.1f - 0.4f + 1e-3f) << "not through it";
  w.Seconds(1.5f);
  EXPECT_FALSE(p.player->climb.active()) << "carried off the top, the climb ends";
  EXPECT_LT(p.player->position().y, 6 + 0.4f + 1.0f);

  p.input->axes.clear();
  w.Seconds(2);
  EXPECT_TRUE(p.controller->isGrounded()) << "and the player falls back to the ground";
  EXPECT_FALSE(p.player->climb.TryStart()) << "no climb without a ladder";
}

TEST(PainDisplay, FlashesOnHitsUnlessItsTextureIsRemoved) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  auto* pain = p.eye->AddComponent<fw::PainDisplay>();
  auto texture = std::make_shared<Texture>();
  pain->SetTexture(AssetRef<Texture>(texture));
  w.Frames(1);
  p.health->Damage(10.0f);
  EXPECT_TRUE(pain->showing());
  // No frame has run since the hit, so nothing has faded yet and the flash is exactly one hit's
  // worth.
  EXPECT_FLOAT_EQ(pain->flash(), pain->flashPerHit);
  w.Seconds(1);
  EXPECT_FALSE(pain->showing()) << "the flash fades";

  pain->SetTexture({});
  p.health->Damage(10.0f);
  // The hit still raises the flash without a texture; it is showing() that needs one. Giving the
  // texture back therefore shows the same flash, with no new hit.
  EXPECT_GT(pain->flash(), 0);
  EXPECT_FALSE(pain->showing()) << "with its texture removed, no flash is shown";
  pain->SetTexture(AssetRef<Texture>(texture));
  EXPECT_TRUE(pain->showing()) << "given back, it shows again";
}

TEST(SimpleCrosshair, HidesItselfWhileZoomingWhenAsked) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  auto* cross = p.eye->AddComponent<fw::SimpleCrosshair>();
  EXPECT_FALSE(cross->visible()) << "no picture, nothing to show";
  cross->SetTexture(AssetRef<Texture>(std::make_shared<Texture>()));
  EXPECT_TRUE(cross->visible());
  ASSERT_TRUE(p.player->zoom.TryStart());
  // No frame runs in this test, so visible() has to follow the texture, the zoom and hideOnZoom as
  // they stand at the call.
  EXPECT_FALSE(cross->visible());
  cross->hideOnZoom = false;
  EXPECT_TRUE(cross->visible()) << "a scope keeps it shown by clearing hideOnZoom";
}

}  // namespace
