/*
 * Checks how the engine runs coroutines: a behaviour's routines note the steps they reach, mostly
 * with the frame count, in a list that the tests compare. StartCoroutine runs a routine up to its
 * first wait; after that it moves on only when Frames drives the world forward in fixed steps of
 * 1/60 s. The tests pin down on which frame each kind of wait ends and what stops a routine for
 * good.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace engine::testing {
namespace {

class Waiter : public Behaviour {
  UC_COMPONENT(Waiter, Behaviour)

public:
  std::vector<std::string> steps;
  // Read when Wait reaches its co_await, which happens inside StartCoroutine, so a later change
  // does not alter a wait already begun.
  float waitSeconds = 1;

  Routine Wait() {
    steps.push_back("begin");
    co_await WaitForSeconds(waitSeconds);
    steps.push_back("after wait at " + std::to_string(world()->time().frameCount()));
  }
  Routine EveryFrame() {
    // Started at frame 0, this notes frames 0, 1 and 2, and needs one more resume, on frame 3, to
    // leave the loop and finish.
    for (int i = 0; i < 3; ++i) {
      steps.push_back("frame " + std::to_string(world()->time().frameCount()));
      co_await NextFrame();
    }
  }
  Routine HideSelf() {
    co_await NextFrame();
    gameObject().SetActive(false);  // stops this very routine
    steps.push_back("still running after hiding");
    co_await NextFrame();
    steps.push_back("never");
  }
  bool doorOpen = false;
  Routine WaitForDoor() {
    co_await WaitUntil{[this] { return doorOpen; }};
    steps.push_back("through the door at " + std::to_string(world()->time().frameCount()));
  }
  Routine Child() {
    co_await WaitForSeconds(0.05f);
    steps.push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    steps.push_back("parent resumed");
  }
};

struct RoutineTest : ::testing::Test {
  World world;
  // Created from world, so it must stay declared after it.
  Waiter* waiter = world.CreateObject("Waiter")->AddComponent<Waiter>();
  // One step is 16,666,667 ns, rounded up from 1/60 s, so 60 of them make 1.00000002 s and a
  // one-second wait ends on the 60th frame; rounded down, it would slip to the 61st.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame60);
  }
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenResumesAfterGameTime) {
  waiter->StartCoroutine(waiter->Wait());
  EXPECT_EQ(waiter->steps, std::vector<std::string>{"begin"});
  Frames(59);
  EXPECT_EQ(waiter->steps.size(), 1u) << "59 frames of 1/60 s are not yet one second";
  Frames(1);
  ASSERT_EQ(waiter->steps.size(), 2u);
  EXPECT_EQ(waiter->steps[1], "after wait at 60");
}

TEST_F(RoutineTest, StallsWhileTimeScaleIsZero) {
  waiter->StartCoroutine(waiter->Wait());
  world.time().SetTimeScale(0);
  Frames(600);
  EXPECT_EQ(waiter->steps.size(), 1u) << "game-time waits stand still while paused";
  world.time().SetTimeScale(1);
  Frames(60);
  EXPECT_EQ(waiter->steps.size(), 2u);
}

TEST_F(RoutineTest, WaitsBeyondTheClockOrOfNoNumberStaySafe) {
  waiter->waitSeconds = 1e30f;  // years beyond the clock's reach: held there, never due
  waiter->StartCoroutine(waiter->Wait());
  Frames(10);
  EXPECT_EQ(waiter->steps.size(), 1u);
  waiter->waitSeconds = std::nanf("");  // no time at all: resumes on the next frame
  waiter->steps.clear();
  waiter->StartCoroutine(waiter->Wait());
  Frames(1);
  EXPECT_EQ(waiter->steps, (std::vector<std::string>{"begin", "after wait at 11"}));
}

TEST_F(RoutineTest, AZeroWaitOrNextFrameResumesOnTheFollowingFrameNotTheSameOne) {
  waiter->waitSeconds = 0;
  waiter->StartCoroutine(waiter->Wait());
  waiter->StartCoroutine(waiter->EveryFrame());
  Frames(1);
  EXPECT_EQ(waiter->steps, (std::vector<std::string>{"begin", "frame 0", "after wait at 1", "frame 1"}));
  Frames(3);
  EXPECT_EQ(waiter->steps.back(), "frame 2");
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyedButNotWhenTheBehaviourIsDisabled) {
  waiter->StartCoroutine(waiter->Wait());
  waiter->SetEnabled(false);
  Frames(60);
  EXPECT_EQ(waiter->steps.size(), 2u) << "disabling a behaviour leaves its routines running";

  waiter->SetEnabled(true);
  waiter->StartCoroutine(waiter->Wait());
  waiter->gameObject().SetActive(false);
  waiter->gameObject().SetActive(true);
  Frames(120);
  // The second start added its own "begin" as the third step; a finished wait would have made it
  // four.
  EXPECT_EQ(waiter->steps.size(), 3u) << "deactivation stopped it; reactivation does not bring it back";

  waiter->StartCoroutine(waiter->Wait());
  world.Destroy(waiter->gameObject());
  Frames(1);
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
  waiter->StartCoroutine(waiter->HideSelf());
  Frames(3);
  EXPECT_EQ(waiter->steps, std::vector<std::string>{"still running after hiding"})
      << "it finishes the step it is in, then stops";
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItHasFinished) {
  waiter->StartCoroutine(waiter->Parent());
  // The child waits 50 ms: two frames make about 33 ms and four about 67 ms, so both steps must
  // fall between the two checks.
  Frames(2);
  EXPECT_TRUE(waiter->steps.empty());
  Frames(2);
  EXPECT_EQ(waiter->steps, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFrameItsConditionHolds) {
  waiter->StartCoroutine(waiter->WaitForDoor());
  Frames(5);
  EXPECT_TRUE(waiter->steps.empty());
  waiter->doorOpen = true;
  Frames(1);
  EXPECT_EQ(waiter->steps, std::vector<std::string>{"through the door at 6"});
}

TEST_F(RoutineTest, InactiveObjectsStartNoRoutine) {
  waiter->gameObject().SetActive(false);
  // Calling Wait() only creates the routine; its body has not run yet, so a refused start leaves
  // not even "begin" behind.
  EXPECT_FALSE(waiter->StartCoroutine(waiter->Wait()));
  EXPECT_TRUE(waiter->steps.empty());
}

}  // namespace
}  // namespace engine::testing
