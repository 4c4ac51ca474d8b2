/*
 * Turns key presses into a position in a fixed table of speeds and a separate pause flag; speed
 * and Describe read both.
 */
#include "render/frame/playback_control.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace render {

namespace {

constexpr double kSpeeds[] = {0.125, 0.25, 0.5, 1, 2, 4, 8};
// An index into kSpeeds, as is kFastest: both, and the starting step_, must follow a change to the
// table.
constexpr int kNormal = 3;
constexpr int kFastest = 6;

}  // namespace

bool PlaybackControl::Handle(const SDL_Event& event) {
  // Ignoring repeats keeps a held Space from flipping the pause back and forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  switch (event.key.keysym.sym) {
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: step_ = std::min(step_ + 1, kFastest); return true;
    case SDLK_MINUS: case SDLK_KP_MINUS: step_ = std::max(step_ - 1, 0); return true;
    case SDLK_0: case SDLK_KP_0: case SDLK_BACKSPACE: step_ = kNormal; return true;
    case SDLK_SPACE: paused_ = !paused_; return true;
    default: return false;
  }
}

// Pausing leaves step_ alone, so resuming returns to the chosen speed.
double PlaybackControl::speed() const { return paused_ ? 0 : kSpeeds[step_]; }

std::string PlaybackControl::Describe() const {
  if (paused_) return "playback: paused";
  char text[40];
  std::snprintf(text, sizeof text, "playback: speed %gx", kSpeeds[step_]);
  return text;
}

}  // namespace render
