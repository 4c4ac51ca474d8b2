/*
 * Checks how a world turns frame lengths into fixed steps and delta times. A counting component
 * records the steps while RunFrame is given exact nanoseconds, so the results do not depend on a
 * real clock. The table covers step counts under various time scales and limits, and the last test
 * covers the reported deltas, recovery after a long frame and drift.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace engine::testing {
namespace {

class StepCounter : public Behaviour {
  UC_COMPONENT(StepCounter, Behaviour)

public:
  int steps = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++steps;
    // Read during the step, because outside it deltaTime is the scaled length of the frame.
    fixedDelta = world()->time().deltaTime();
  }
};

struct FrameCase {
  const char* what;
  int64_t frameNs;
  float timeScale;
  int frames;
  int expectedSteps;
  int64_t fixedStepNs = Time::kDefaultFixedStepNs;
  int64_t maximumDeltaNs = Time::kDefaultMaximumDeltaNs;
};

class FixedStepTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FixedStepTest, CountsFixedStepsOfGameTime) {
  const FrameCase& c = GetParam();
  WorldOptions options;
  options.project.fixedStepNs = c.fixedStepNs;
  options.project.maximumDeltaNs = c.maximumDeltaNs;
  World world(std::move(options));
  auto* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
  world.time().SetTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) world.RunFrame(c.frameNs);
  EXPECT_EQ(counter->steps, c.expectedSteps) << c.what;
}

// The default step is 20 ms. Sixty frames of 16,666,667 ns make 1,000,000,020 ns, just enough for
// 50 steps; rounding the frame down would give 49. Two 50 ms frames run 2 and then 3 steps, as the
// spare 10 ms carries over.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(
        FrameCase{"60 frames of 1/60 s make one second: 50 steps", 16'666'667, 1, 60, 50},
        FrameCase{"the first 1/60 s frame is short of a step", 16'666'667, 1, 1, 0},
        FrameCase{"a 0.05 s frame holds two steps and carries the rest", 50'000'000, 1, 2, 5},
        FrameCase{"a 1 s hitch is capped at 1/3 s: 16 steps", 1'000'000'000, 1, 1, 16},
        FrameCase{"time scale 0 runs no step", 16'666'667, 0, 600, 0},
        FrameCase{"half speed halves the steps", 16'666'667, 0.5f, 120, 50},
        // However small the step or long the frame, a frame is held to 64 steps.
        FrameCase{"a step of one nanosecond", 16'666'667, 1, 3, 3 * Time::kMaxFixedStepsPerFrame, 1},
        FrameCase{"a 10 s frame cap over 1 ms steps", 10'000'000'000, 1, 2, 2 * Time::kMaxFixedStepsPerFrame,
                  1'000'000, 10'000'000'000},
        FrameCase{"a time scale of 1e30 is held to 100", 16'666'667, 1e30f, 1, Time::kMaxFixedStepsPerFrame}),
    [](const ::testing::TestParamInfo<FrameCase>& param) { return "case" + std::to_string(param.index); });

TEST(FrameTime, ScaledUnscaledAndFixedDeltas) {
  World world;
  auto* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
  world.time().SetTimeScale(0.5f);
  world.RunFrame(100'000'000);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f) << "inside a fixed step the frame time is the step";
  // Only the scaled time is limited: 2 s is cut to 1/3 s and halved to 1/6 s, while the unscaled
  // delta stays at 2 s.
  world.RunFrame(2'000'000'000);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 1.0f / 6.0f) << "capped at 1/3 s, then scaled";
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 2.0f);

  // Steps dropped by the cap are not owed: the next ordinary frame runs as if nothing happened.
  WorldOptions slow;
  slow.project.maximumDeltaNs = 10'000'000'000;
  World hitch(std::move(slow));
  auto* stepped = hitch.CreateObject("Counter")->AddComponent<StepCounter>();
  // Ten seconds hold 500 steps of 20 ms, far above the limit of 64.
  hitch.RunFrame(10'000'000'000);
  EXPECT_EQ(stepped->steps, Time::kMaxFixedStepsPerFrame);
  hitch.RunFrame(kFrame60);
  EXPECT_EQ(stepped->steps, Time::kMaxFixedStepsPerFrame) << "a 1/60 s frame holds no whole step";

  // Summed float frame times drift; integer time does not.
  World longRun;
  // Ten minutes at 60 frames a second, 36,000 frames in all.
  for (int i = 0; i < 60 * 60 * 10; ++i) longRun.RunFrame(kFrame60);
  EXPECT_NEAR(longRun.time().time(), 600.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
