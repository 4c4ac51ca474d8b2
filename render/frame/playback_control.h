#pragma once

// The viewer's keys while a recorded run plays in the window: + (or =) faster, - slower, 0 (or
// Backspace) back to normal speed, Space pauses and resumes. Speeds run from 1/8 to 8 times.

#include <string>

union SDL_Event;

namespace render {

class PlaybackControl {
public:
  // True when the event changed the speed or the pause.
  bool Handle(const SDL_Event& event);
  // Game time per real time: 0 while paused.
  double speed() const;
  bool paused() const { return paused_; }
  // "playback: speed 2x", "playback: paused".
  std::string Describe() const;

private:
  int step_ = 3;  // into the speeds, 1/8 .. 8; 3 is normal
  bool paused_ = false;
};

}  // namespace render
