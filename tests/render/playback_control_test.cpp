/*
 * Feeds hand-made SDL key-down events to one playback control and checks, after each, that the
 * event was taken, the speed it left and the line describing it. The steps share that one object,
 * so the speed a row expects depends on the rows above it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "render/frame/playback_control.h"

namespace {

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

TEST(PlaybackControl, KeysStepTheSpeedWithinItsBoundsPauseAndReset) {
  render::PlaybackControl playback;
  EXPECT_EQ(playback.speed(), 1.0);
  struct Step {
    SDL_Keycode key;
    double speed;
    const char* said;
  };
  // Plus doubles and minus halves, stopping at 8 and 0.125; a key pressed at a bound still counts
  // as handled. Space at 8 gives 0, and the next space goes back to 8, not to 1.
  const Step steps[] = {
      {SDLK_PLUS, 2, "playback: speed 2x"},       {SDLK_EQUALS, 4, "playback: speed 4x"},
      {SDLK_KP_PLUS, 8, "playback: speed 8x"},    {SDLK_PLUS, 8, "playback: speed 8x"},
      {SDLK_SPACE, 0, "playback: paused"},        {SDLK_SPACE, 8, "playback: speed 8x"},
      {SDLK_0, 1, "playback: speed 1x"},          {SDLK_MINUS, 0.5, "playback: speed 0.5x"},
      {SDLK_KP_MINUS, 0.25, "playback: speed 0.25x"}, {SDLK_MINUS, 0.125, "playback: speed 0.125x"},
      {SDLK_MINUS, 0.125, "playback: speed 0.125x"},  {SDLK_BACKSPACE, 1, "playback: speed 1x"},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(playback.Handle(Key(step.key))) << step.said;
    EXPECT_EQ(playback.speed(), step.speed) << step.said;
    EXPECT_EQ(playback.Describe(), step.said);
  }
  EXPECT_FALSE(playback.Handle(Key(SDLK_w))) << "other keys do nothing";
  EXPECT_FALSE(playback.Handle(Key(SDLK_PLUS, true))) << "a held key steps once";
  EXPECT_EQ(playback.speed(), 1.0);
}

}  // namespace
