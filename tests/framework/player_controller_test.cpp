/*
 * Walks, drops, jumps and teleports a player against simple boxes and compares where it ends up
 * with figures worked out from the box sizes and the motor's settings. The scripted axes go
 * through the player's input into the controller, which moves the capsule in physics steps. The
 * last test replaces the controller with a subclass to show which parts of the motion a game can
 * change by overriding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player_fixture.h"

namespace {

using namespace fwtest;

// Sets the stick and leaves it there: the axes keep their values over the following frames until
// the next call, so a test lets go with Walk(p, 0, 0).
void Walk(PlayerParts& p, float right, float forward) {
  p.input->axes["Horizontal"] = right;
  p.input->axes["Vertical"] = forward;
}

TEST(PlayerController, WalksUpToTheTopSpeedItEstimates) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  Walk(p, 0, 1);
  w.Seconds(3);
  const float top = p.controller->CalculateMaxSpeed();
  // With a = 0.018 and a damping of 0.17 this is 1.08 / 0.17, about 6.35 m/s, the speed at which
  // damping takes away as much as each step adds.
  EXPECT_NEAR(top, 60 * 0.018f / 0.17f, 1e-3f) << "the estimate settles at 60 a / damping";
  EXPECT_NEAR(p.controller->velocity().z, top, top * 0.01f) << "full input for three seconds reaches the top speed";
  EXPECT_NEAR(p.controller->velocity().x, 0, 1e-3f);
  EXPECT_TRUE(p.controller->isGrounded());
  EXPECT_NEAR(p.root->transform().position().y, 1.02f, 0.03f) << "walking on level ground keeps the height";

  Walk(p, 0, 0);
  w.Seconds(1);
  EXPECT_LT(glm::length(p.controller->velocity()), 0.01f) << "damping stops the player once the input is let go";
}

TEST(PlayerController, RunningUsesTheRunStateAndTheEstimateOfThatState) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  Walk(p, 0, 1);
  p.input->held.insert("Run");
  w.Seconds(3);
  EXPECT_TRUE(p.player->run.active());
  EXPECT_NEAR(p.controller->velocity().z, p.controller->CalculateMaxSpeed("Run"), 0.05f);
  EXPECT_NEAR(p.controller->CalculateMaxSpeed("Run"), 1.75f * p.controller->CalculateMaxSpeed(), 1e-3f);
}

TEST(PlayerController, StopsAtAWallAndSlidesAlongIt) {
  PlayerWorld w;
  // The wall is 1 deep around z = 3, so its near face is at 2.5 and a capsule of radius 0.4 must
  // stop with its centre at 2.1.
  w.AddBox("Wall", {0, 1.5f, 3}, {20, 3, 1});
  PlayerParts p = w.AddPlayer();
  Walk(p, 0, 1);
  w.Seconds(2);
  const Vector3 at = p.root->transform().position();
  EXPECT_LE(at.z, 2.5f - 0.4f) << "the capsule never enters the wall";
  EXPECT_GT(at.z, 2.5f - 0.4f - 0.05f) << "it stops against it";

  Walk(p, 1, 1);
  w.Seconds(1);
  const Vector3 slid = p.root->transform().position();
  EXPECT_GT(slid.x, at.x + 2) << "pushing into the wall at an angle slides along it";
  EXPECT_LE(slid.z, 2.5f - 0.4f);
}

TEST(PlayerController, StepsUpLowLedgesButNotHighOnes) {
  struct Case {
    float height;
    bool climbs;
  };
  for (Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
    PlayerWorld w;
    // The ledge runs from z = 2 to z = 30 with its base on the ground, long enough that a player
    // who gets onto it is still on it after two seconds. One it cannot climb stops the capsule at
    // z = 1.6.
    w.AddBox("Ledge", {0, c.height / 2, 16}, {20, c.height, 28});
    PlayerParts p = w.AddPlayer();
    Walk(p, 0, 1);
    w.Seconds(2);
    const Vector3 at = p.root->transform().position();
    if (c.climbs) {
      EXPECT_GT(at.z, 3) << "a ledge of " << c.height << " is walked onto";
      EXPECT_NEAR(at.y, 1.02f + c.height, 0.05f);
    } else {
      EXPECT_LE(at.z, 2 - 0.4f) << "a ledge of " << c.height << " is a wall";
      EXPECT_NEAR(at.y, 1.02f, 0.05f);
    }
  }
}

TEST(PlayerController, WalksUpSlopesUpToItsLimit) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{25, true}, Case{60, false}}) {
    PlayerWorld w;
    // A long ramp whose top surface rises from the ground at z = 2 along +z.
    const Quaternion tilt = math::Euler(-c.degrees, 0, 0);
    const Vector3 up = tilt * math::kUp, along = tilt * math::kForward;
    // The centre is found from the near edge of the top surface, at y = 0 and z = 2: half the
    // thickness down along the ramp's own up axis, then half its length along the slope. This puts
    // the edge level with the ground, so there is no step to climb first.
    w.AddBox("Ramp", Vector3(0, 0, 2) - 0.5f * up + 10.0f * along, {10, 1, 20}, tilt);
    PlayerParts p = w.AddPlayer();
    Walk(p, 0, 1);
    w.Seconds(3);
    const float y = p.root->transform().position().y;
    if (c.climbs) {
      // A rise of 2 m at 25 degrees takes about 4.7 m along the slope, well within three seconds
      // of walking.
      EXPECT_GT(y, 1.02f + 2) << "a slope of " << c.degrees << " degrees is walked up";
      EXPECT_LT(p.controller->slopeFactor(), 1.0f + 1e-4f);
    } else {
      EXPECT_LT(y, 1.02f + 0.5f) << "a slope of " << c.degrees << " degrees is too steep";
    }
  }
}

TEST(PlayerController, FallsUnderGravityAndLands) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer({0, 4, 0});
  w.Seconds(0.5f);
  EXPECT_FALSE(p.controller->isGrounded());
  // Half a second of free fall: 4.9 * 0.25 m, give or take a step.
  EXPECT_NEAR(p.root->transform().position().y, 5.02f - 0.5f * 9.81f * 0.25f, 0.15f);
  // A free fall of 4 m takes about 0.9 s, so a second and a half in all leaves time to land and
  // settle.
  w.Seconds(1);
  EXPECT_TRUE(p.controller->isGrounded());
  EXPECT_NEAR(p.root->transform().position().y, 1.02f, 0.03f) << "lands on the ground, not in it";
  EXPECT_FLOAT_EQ(p.controller->fallSpeed(), 0);
}

TEST(PlayerController, JumpsOnlyFromTheGround) {
  PlayerWorld w;
  PlayerParts p = w.AddPlayer();
  // The player gets a few frames to be found on the ground, since a jump is refused without it.
  w.Frames(5);
  p.input->held.insert("Jump");
  w.Frames(2);
  EXPECT_TRUE(p.player->jump.active());
  w.Seconds(0.3f);
  const float high = p.root->transform().position().y;
  // At 5 m/s, 0.3 s of flight gives 1.5 - 0.44 = 1.06 m, so 0.8 leaves room for the step size.
  EXPECT_GT(high, 1.02f + 0.8f) << "a jump of 5 m/s rises";
  p.input->held.clear();
  w.Frames(1);
  EXPECT_FALSE(p.player->jump.active()) << "letting go ends the jump activity";
  // The player is still rising here: gravity needs about 0.5 s to use up 5 m/s. The button is
  // freshly pressed, so only being in the air can refuse this jump.
  p.input->held.insert("Jump");
  w.Frames(2);
  EXPECT_FALSE(p.player->jump.active()) << "no jump in the air";
  p.input->held.clear();
  w.Seconds(2);
  EXPECT_TRUE(p.controller->isGrounded());
}

TEST(PlayerController, SettingThePositionTeleportsAndStops) {
  PlayerWorld w;
  w.AddBox("Wall", {0, 1.5f, 3}, {20, 3, 1});
  PlayerParts p = w.AddPlayer();
  Walk(p, 0, 1);
  w.Seconds(1);
  p.player->SetPosition({0, 1.02f, 10});  // beyond the wall: no sweep on the way
  EXPECT_EQ(p.player->position(), Vector3(0, 1.02f, 10));
  EXPECT_EQ(p.controller->throttle(), Vector3(0, 0, 0)) << "a teleport stops all motion";
  // The stick is let go before the next frame, so any movement in the ten frames that follow could
  // only be speed left over from before the teleport.
  Walk(p, 0, 0);
  w.Frames(10);
  EXPECT_NEAR(p.player->position().z, 10, 1e-3f);
}

// Counts the bodies that enter its trigger volume, as a door or a pickup does.
class TriggerWitness : public Behaviour {
  UC_COMPONENT(TriggerWitness, Behaviour)

public:
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

TEST(PlayerController, TriggerVolumesSeeTheWalkingPlayer) {
  PlayerWorld w;
  GameObject* door = w.AddBox("Door", {0, 1, 4}, {2, 2, 0.5f});
  door->GetComponent<BoxCollider>()->isTrigger = true;
  auto* witness = door->AddComponent<TriggerWitness>();
  PlayerParts p = w.AddPlayer();
  Walk(p, 0, 1);
  w.Seconds(1.5f);
  EXPECT_GT(p.player->position().z, 5) << "a trigger does not block";
  EXPECT_EQ(witness->entered, std::vector<std::string>{"Player"}) << "the player's capsule entered it once";
}

// The game's rules come in by overriding the controller's hooks.
class TunedController : public fw::PlayerController {
  UC_COMPONENT(TunedController, fw::PlayerController)

public:
  bool bodyWasReady = false;
  mutable int walkCalls = 0;

  void Awake() override {
    // The framework's Awake has to come first: the test adds no Rigidbody of its own, so the
    // kinematic body looked for on the next line is there only once the base has run.
    PlayerController::Awake();
    bodyWasReady = GetComponent<Rigidbody>() && GetComponent<Rigidbody>()->isKinematic;
    motorAcceleration += 0.08f;
  }
  float WalkAcceleration() const override {
    ++walkCalls;
    return PlayerController::WalkAcceleration() * 2;
  }
  float FreeMoveAcceleration() const override { return 0; }
  float EstimateTopSpeed(float acceleration, float damping) const override {
    // The extra 0.1 goes into the acceleration before the framework works out its estimate, so it
    // changes the reported top speed and not the walking itself.
    return PlayerController::EstimateTopSpeed(acceleration + 0.1f, damping);
  }
};

TEST(PlayerController, TheGameChangesItsRulesThroughItsHooks) {
  PlayerWorld w;
  // The player is put together by hand because the fixture would add the standard controller.
  // Building first and waking last lets motorAcceleration be set to 0.17 before Awake adds its
  // 0.08, which gives the 0.25 checked below.
  w.world.BeginBuild();
  GameObject* body = w.world.CreateObject("Player");
  body->transform().SetPosition({0, 1.02f, 0});
  body->AddComponent<fw::LocalPlayer>();
  body->AddComponent<CapsuleCollider>()->radius = 0.4f;
  auto* tuned = body->AddComponent<TunedController>();
  tuned->motorAcceleration = 0.17f;
  auto* input = body->AddComponent<ScriptedInput>();
  w.world.EndBuild();
  w.world.Wake(*body);

  EXPECT_TRUE(tuned->bodyWasReady) << "the game's set-up runs after the framework's";
  EXPECT_FLOAT_EQ(tuned->motorAcceleration, 0.25f);

  input->axes["Vertical"] = 1;
  w.Seconds(1.5f);
  // 75 calls over 90 frames mean a physics step of 0.02 s: the hook is asked per step, not per
  // frame.
  EXPECT_EQ(tuned->walkCalls, 75) << "asked once in every physics step of the second and a half";
  const float doubled = 60 * 2 * 0.025f / 0.17f;
  EXPECT_NEAR(tuned->velocity().z, doubled, doubled * 0.01f) << "the walking acceleration is the hook's";

  float expected = 0;
  // Repeats the estimate's own steps. The 0.35 is the 0.25 set up above plus the 0.1 from the
  // hook, and the loop settles where 0.17 v = 2.1, at about 12.35 m/s; 300 rounds are far more
  // than it needs.
  for (int i = 0; i < 300; ++i) expected = (expected + 0.35f * 0.1f * 60) / 1.17f;
  EXPECT_NEAR(tuned->CalculateMaxSpeed(), expected, 1e-4f) << "the top-speed estimate is the hook's";

  input->axes["Vertical"] = 0;
  // The walking speed is still there when free movement begins. With a free-movement acceleration
  // of 0 nothing renews it, so damping brings it down to rest.
  tuned->freeMovement = true;
  const float height = body->transform().position().y;
  w.Seconds(2);
  EXPECT_LT(glm::length(tuned->velocity()), 0.01f) << "free movement takes the free-movement hook";
  EXPECT_FLOAT_EQ(body->transform().position().y, height) << "and knows no gravity";
}

}  // namespace
