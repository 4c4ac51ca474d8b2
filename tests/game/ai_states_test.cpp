/*
 * Checks the states one at a time on a probe that counts notifications instead of acting on them,
 * so a state can be watched past the moment it would normally end. Each test forces a state with
 * ChangeState, steps the arena, and reads the counters, the agent, the animator's Run flag and the
 * transform. Several then switch to turnToAttack merely to make the state under test run its exit.
 * Timing cases use quarter-second frames, which add up exactly in floating point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemy_fixture.h"
#include "game/ai/ai_states.h"

namespace {

using namespace enemytest;
using game::AIState;
using game::AIStates;

// A machine of no kind: it counts the notifications its states raise and never switches.
class Probe : public game::AIStateMachine {
  UC_COMPONENT(Probe, game::AIStateMachine)

public:
  int chaseFinished = 0, attackFinished = 0, turnFinished = 0, waypointReached = 0, fallenDown = 0;
  void ChaseFinished() override { ++chaseFinished; }
  void AttackFinished() override { ++attackFinished; }
  void TurnFinished() override { ++turnFinished; }
  void WaypointReached() override { ++waypointReached; }
  // The one notification passed on to the base class. The others stop at their counter, which is
  // why the probe stays in its state after they are raised.
  void FallenDown() override {
    ++fallenDown;
    AIStateMachine::FallenDown();
  }
  int notifications() const { return chaseFinished + attackFinished + turnFinished + waypointReached; }
};

TEST(AIStates, EachStateEndsOnItsOwnSideOfItsTime) {
  // Frames of exactly 0.25 s against times of 0.5 s: a state that ends when its timer reaches its
  // time first raises its notification in frame 2, one that ends only past it in frame 3; the
  // notification then comes again every frame while the enemy stays in the state.
  struct Case {
    const char* what;
    AIState& state;
    std::function<void(Probe&)> time;
    // A count of 3 means frames 2 to 4, and 2 means frames 3 and 4. A time of 0 is reached in
    // frame 1 already, which gives 4. The flying chase sees 0, 0.25, 0.5 and 0.75 in its four
    // frames, because it looks before adding, so it reaches 0.5 only in frame 3 and also gives 2.
    int raisedInFourFrames;
    bool flying = false;
  };
  const Case cases[] = {
      {"timed chase: reaching movementTime", AIStates::timedChasePlayer, [](Probe& p) { p.movementTime = 0.5f; }, 3},
      {"leap: reaching leapTime", AIStates::leapAttack, [](Probe& p) { p.leapTime = 0.5f; }, 3},
      {"charge: reaching chargeTime", AIStates::charge, [](Probe& p) { p.chargeTime = 0.5f; }, 3},
      {"turn: reaching maximumTimeToTurn", AIStates::turnToAttack, [](Probe& p) { p.maximumTimeToTurn = 0.5f; }, 3},
      {"turn: no time to turn at all", AIStates::turnToAttack, [](Probe& p) { p.maximumTimeToTurn = 0; }, 4},
      {"melee: past meleeAttackTime", AIStates::meleeAttack, [](Probe& p) { p.meleeAttackTime = 0.5f; }, 2},
      {"ranged: past rangedAttackTime", AIStates::rangedAttack, [](Probe& p) { p.rangedAttackTime = 0.5f; }, 2},
      {"stomp: past leapTime", AIStates::stompAttack, [](Probe& p) { p.leapTime = 0.5f; }, 2},
      // The flying chase looks at its timer before adding the frame to it.
      {"fly chase: reaching movementTime", AIStates::flyChase, [](Probe& p) { p.movementTime = 0.5f; }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new arena for each case, so no enemy or player position carries over from the one before.
    Arena arena;
    arena.AddPlayer({0, 1, -12});  // far away and behind: nothing ends early, no turn lines up
    auto* probe = arena.AddEnemy<Probe>({0, c.flying ? 1.0f : 0.0f, 0}, [](Probe& p) { p.turnSpeed = 0; },
                                        {.flying = c.flying});
    c.time(*probe);  // after creation, which lengthens the ranged attack at random
    probe->ChangeState(c.state);
    arena.Frames(1, kQuarter);
    // After 0.25 s only the case with no time to turn may have raised anything.
    EXPECT_EQ(probe->notifications(), c.raisedInFourFrames == 4 ? 1 : 0);
    arena.Frames(3, kQuarter);
    EXPECT_EQ(probe->notifications(), c.raisedInFourFrames);
    EXPECT_EQ(probe->currentState, &c.state) << "a state never leaves by itself";
  }
}

TEST(AIStates, TurningFollowsTheTurnSpeedAboutTheVerticalAndNotesThePlayer) {
  Arena arena;
  // The small sideways offset keeps the turn from being exactly 180 degrees, where both directions
  // are equally short. The height would show up as a tilt in facing.y if the turn were not kept
  // level.
  arena.AddPlayer({-0.01f, 3, -8});  // behind and above
  auto* probe = arena.AddEnemy<Probe>({0, 0, 0}, [](Probe& p) {
    p.turnSpeed = 2;
    p.minimumAttackAngle = 5;
    p.maximumTimeToTurn = 100;
  });
  probe->ChangeState(AIStates::turnToAttack);
  arena.Frames(1, kQuarter);
  const Vector3 facing = probe->transform().forward();
  EXPECT_NEAR(math::Angle(Vector3(0, 0, 1), facing), 0.5f * math::kRad2Deg, 0.01f) << "2 rad/s for a quarter second";
  EXPECT_NEAR(facing.y, 0, 1e-5f) << "the enemy turns about the vertical only";
  EXPECT_EQ(probe->turnFinished, 0);
  // Six frames turn 3 rad in all, about 172 degrees, which leaves some 8 degrees and is not yet
  // within 5. The seventh covers the rest, so the notification has come exactly once.
  arena.Frames(6, kQuarter);
  ASSERT_EQ(probe->turnFinished, 1) << "facing within 5 degrees ends the turn";
  EXPECT_LE(math::Angle(probe->transform().forward(), Vector3(0, 0, -1)), 5.0f);
  EXPECT_EQ(probe->lastPlayerSighting, arena.player().position());
}

TEST(AIStates, ALeapRunsAtTwiceTheSpeedToWhereThePlayerStoodAndGivesTheSpeedBack) {
  Arena arena;
  arena.AddPlayer({0, 1, 6});
  auto* probe = arena.AddEnemy<Probe>({0, 0, 0}, [](Probe& p) {
    // Far longer than the test runs the leap, so it is the distance and not the timer that lands
    // it.
    p.leapTime = 10;
    p.closeProximityDistance = 1.5f;
  });
  arena.Frames(1);
  const float walking = probe->agenInitialSpeed;
  probe->ChangeState(AIStates::leapAttack);
  EXPECT_FLOAT_EQ(probe->agent->speed, 2 * walking);
  EXPECT_FALSE(probe->landed);
  const Vector3 target = probe->agent->destination();
  arena.player().MoveTo({4, 1, 6});
  arena.Seconds(0.5f);
  EXPECT_EQ(probe->agent->destination(), target) << "the leap keeps the player's first position";
  // Landing is judged by the distance to the player, not to the stored target, so the player has
  // to be back on the spot where the leap ends.
  arena.player().MoveTo({0, 1, 6});
  for (int i = 0; i < 240 && !probe->landed; ++i) arena.Frames(1);
  EXPECT_TRUE(probe->landed) << "reaching the player lands the leap";
  EXPECT_LE(probe->DistanceToPlayer(), 1.5f);
  EXPECT_FALSE(probe->agent->hasPath()) << "and stops it there";

  probe->agent->speed = 1;  // changed by something else mid-leap
  probe->ChangeState(AIStates::turnToAttack);
  // Undoing the doubling would turn the speed of 1 into 0.5, so only a stored value can bring the
  // walking speed back.
  EXPECT_FLOAT_EQ(probe->agent->speed, walking) << "the exit gives back the creation-time speed";
  // The probe is already turning here, so the hook sets the flag whatever the current state is.
  probe->landed = false;
  probe->LeapFinished();
  EXPECT_TRUE(probe->landed) << "the clip's landing hook lands it too";
}

TEST(AIStates, AFallStopsOnlyOnTheGroundLayer) {
  Arena arena;
  arena.AddPlayer({0, 1, 12});
  arena.AddBox("Ledge", {0, 1.5f, 0}, {2, 1, 2})->SetLayer(kGroundLayer);  // top at 2
  arena.AddBox("Crate", {6, 1.5f, 0}, {2, 1, 2});                         // top at 2, default layer
  auto* onLedge = arena.AddEnemy<Probe>({0, 3, 0}, {}, {.navigation = false});
  auto* onCrate = arena.AddEnemy<Probe>({6, 3, 0}, {}, {.navigation = false});
  onLedge->ChangeState(AIStates::fallenDown);
  onCrate->ChangeState(AIStates::fallenDown);
  // At 1 unit/s a fall from 3 passes the ledge's top at 2 after one second. The enemy over the
  // crate keeps falling for the full 1.5 s and ends at 1.5, inside the box.
  arena.Seconds(1.5f);
  EXPECT_EQ(onLedge->fallenDown, 1);
  EXPECT_EQ(onLedge->currentState, nullptr) << "landing ends the state and leaves none";
  EXPECT_NEAR(onLedge->transform().position().y, 2.0f, 1e-3f) << "set down exactly on the ground";
  EXPECT_EQ(onCrate->fallenDown, 0);
  EXPECT_NEAR(onCrate->transform().position().y, 1.5f, 0.03f) << "ground of another layer is fallen through at 1 unit/s";
}

TEST(AIStates, WalkingToAWaypointEndsThereOrWhereTheWayRunsOut) {
  Arena arena;
  arena.AddPlayer({0, 1, -12});
  arena.AddBox("Pillar", {8, 2, 8}, {4, 4, 4});  // its top is walkable but cannot be reached
  arena.RebuildNavigation();
  struct Case {
    const char* what;
    // Compared with the height dropped, so the pillar case measures from the centre of its base. A
    // corner of the 4 by 4 pillar lies 2.83 from that centre, which is why stopping at its foot is
    // allowed 3.2.
    Vector3 start, waypoint, endsNear;
    float within;
  };
  const Case cases[] = {
      {"open floor", {-6, 0, 0}, {-6, 0, 8}, {-6, 0, 8}, 1.05f},
      {"on top of the pillar: as far as the way goes, at its foot", {0, 0, 0}, {8, 4, 8}, {8, 0, 8}, 3.2f},
      {"nowhere near the floor: no walk at all", {6, 0, -6}, {6, 30, -6}, {6, 0, -6}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The probes of earlier cases stay in the same arena, so the starting points are kept well
    // apart.
    auto* probe = arena.AddEnemy<Probe>(c.start);
    probe->waypoint = c.waypoint;
    probe->ChangeState(AIStates::moveToWaypoint);
    EXPECT_TRUE(probe->a->GetBool("Run"));
    for (int i = 0; i < 600 && probe->waypointReached == 0; ++i) arena.Frames(1);
    ASSERT_GT(probe->waypointReached, 0);
    const Vector3 at = probe->transform().position();
    EXPECT_LT(math::Distance(Vector3(at.x, 0, at.z), c.endsNear), c.within);
    probe->ChangeState(AIStates::turnToAttack);
    EXPECT_FALSE(probe->a->GetBool("Run"));
    EXPECT_FALSE(probe->agent->hasPath());
  }
}

TEST(AIStates, AChaseThatNeverEndsWaitsFacingAPlayerItCannotReach) {
  Arena arena;
  arena.AddBox("Pillar", {8, 2, 0}, {4, 4, 4});
  arena.RebuildNavigation();
  arena.AddPlayer({0, 1, 8});
  auto* probe = arena.AddEnemy<Probe>({-6, 0, 0});
  probe->ChangeState(AIStates::chasePlayer);
  arena.Seconds(0.5f);
  EXPECT_TRUE(probe->a->GetBool("Run")) << "running while the agent moves";
  arena.Seconds(4);
  EXPECT_LT(probe->DistanceToPlayer(), 2.5f) << "the base test never switches: it chases on";

  arena.player().MoveTo({8, 5, 0});  // on top of the pillar
  arena.Seconds(6);
  EXPECT_EQ(probe->currentState, &AIStates::chasePlayer);
  EXPECT_FALSE(probe->a->GetBool("Run")) << "standing at the end of the way";
  const Vector3 p = probe->transform().position();
  // The direction to the pillar's centre at (8, 0), with the height left out because the player
  // stands well above the enemy.
  EXPECT_LT(math::Angle(probe->transform().forward(), Vector3(8 - p.x, 0, -p.z)), 10.0f) << "facing the player";
  // Nothing calls ChangeState here: the chase that came to a halt has to pick up the new way by
  // itself.
  arena.player().MoveTo({-6, 1, -6});
  arena.Seconds(6);
  EXPECT_LT(probe->DistanceToPlayer(), 2.5f) << "and off again once the player can be reached";
}

TEST(AIStates, AFlyerChasesThroughItsSteeringAndBanksToItsHeading) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  auto* probe = arena.AddEnemy<Probe>({0, 1, 0}, [](Probe& p) { p.movementTime = 1; }, {.flying = true});
  // Faces a quarter turn away from the player, so ending within 20 degrees of +z shows that it
  // really turned.
  probe->transform().SetForward({1, 0, 0});
  probe->ChangeState(AIStates::flyChase);
  EXPECT_TRUE(probe->a->GetBool("Run"));
  // Over one second the distance equals the speed, so the bounds of 3.5 and 7.5 leave room around
  // 5 for speeding up and steering.
  arena.Seconds(1);
  const float travelled = probe->transform().position().z;
  EXPECT_GT(travelled, 3.5f) << "about 5 units a second towards the player";
  EXPECT_LT(travelled, 7.5f);
  EXPECT_LT(math::Angle(probe->transform().forward(), Vector3(0, 0, 1)), 20.0f) << "turned towards its heading";
  // The timer is looked at before the frame is added, so the notification comes a frame after the
  // full second has been counted.
  arena.Frames(2);
  EXPECT_GT(probe->chaseFinished, 0);
  probe->ChangeState(AIStates::turnToAttack);
  EXPECT_FALSE(probe->a->GetBool("Run"));
}

}  // namespace
