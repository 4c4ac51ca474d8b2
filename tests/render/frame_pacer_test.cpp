#include <gtest/gtest.h>

#include "render/frame/frame_pacer.h"

namespace {

using render::FramePacer;
using namespace std::chrono_literals;

// Deadlines on a clock the test moves itself: a 60 fps schedule of 16.667 ms periods.
TEST(FramePacer, AFrameThatRanLongGoesAtOnceAndTheScheduleStartsAfreshFromIt) {
  const auto period = std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  FramePacer::Clock::time_point start{10s};
  FramePacer::Clock::time_point deadline{};

  EXPECT_EQ(FramePacer::NextDeadline(deadline, start, period), start) << "the first frame waits for nothing";
  EXPECT_EQ(FramePacer::NextDeadline(deadline, start + 5ms, period), start + period) << "a quick frame waits out its period";
  // The next frame's work took 17 ms, a little longer than its period: it goes at once, and is not
  // held to the slot after (which would halve the frame rate).
  const auto late = start + period + 17ms;
  EXPECT_EQ(FramePacer::NextDeadline(deadline, late, period), late);
  EXPECT_EQ(FramePacer::NextDeadline(deadline, late + 2ms, period), late + period) << "the schedule counts from the late frame";
}

}  // namespace
