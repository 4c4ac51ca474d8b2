#pragma once

// Holds each frame to its share of a second when the game asks for a frame rate (the game sets 60)
// or the player caps it: where vsync is missing (under Xvfb, for one) the window would otherwise
// spin as fast as the machine goes. Sleeps most of the wait and spins the last sliver, since
// sleeping wakes late.

#include <chrono>

namespace render {

class FramePacer {
public:
  using Clock = std::chrono::steady_clock;

  // Waits until 1/fps seconds have passed since the previous call returned; fps <= 0 waits not.
  void Wait(int fps);

  // When a call at `now` returns: one period after the previous deadline, or at once (starting the
  // schedule afresh) when that deadline has already passed, so a frame that ran long costs only
  // its own overrun, never a further period of waiting. Moves `deadline` on.
  static Clock::time_point NextDeadline(Clock::time_point& deadline, Clock::time_point now, Clock::duration period);

private:
  Clock::time_point next_{};
};

}  // namespace render
