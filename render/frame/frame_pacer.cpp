/*
 * Paces frames by keeping a deadline in next_ that advances one period per Wait, so small wake-up
 * errors do not add up.
 */
#include "render/frame/frame_pacer.h"

#include <thread>

namespace render {

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point& deadline, Clock::time_point now,
                                                       Clock::duration period) {
  deadline += period;
  // With a 16 ms period and a deadline of 100, a call at 110 returns at 116; one at 130 returns at
  // once and restarts from 130.
  if (deadline <= now) deadline = now;
  return deadline;
}

void FramePacer::Wait(int fps) {
  const Clock::time_point now = Clock::now();
  if (fps <= 0) {
    next_ = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const Clock::time_point wakeAt = NextDeadline(next_, now, period);
  const auto slack = std::chrono::microseconds(1500);
  if (wakeAt - now > slack) std::this_thread::sleep_for(wakeAt - now - slack);
  while (Clock::now() < wakeAt) std::this_thread::yield();
}

}  // namespace render
