#include "render/frame/frame_pacer.h"

#include <thread>

namespace render {

void FramePacer::Wait(int fps) {
  const Clock::time_point now = Clock::now();
  if (fps <= 0) {
    next_ = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // A frame that ran long starts the schedule afresh rather than rushing to catch up.
  if (next_ == Clock::time_point{} || now > next_ + period) next_ = now;
  next_ += period;
  const auto slack = std::chrono::microseconds(1500);
  if (next_ - now > slack) std::this_thread::sleep_for(next_ - now - slack);
  while (Clock::now() < next_) std::this_thread::yield();
}

}  // namespace render
