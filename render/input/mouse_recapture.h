#pragma once

// When the window takes the mouse back by itself: a pause hands the mouse to the menus, and the
// game going on again after that pause captures it again, so a player who resumes looks around at
// once. Escape lets go of the mouse at once and asks for a pause; the end of that pause captures
// it too. A new scene or leaving the window forgets it: the player clicks back into the game.

namespace render {

class MouseRecapture {
public:
  // Escape was pressed while the mouse was captured.
  void EscapePressed() { state_ = State::kAfterPause; }
  void FocusLost() { state_ = State::kNo; }
  // Once a frame, before it runs. Returns whether the mouse is to be captured now; sets `release`
  // when a captured mouse is to be let go.
  bool Frame(bool captured, bool paused, bool newScene, bool& release) {
    release = captured && (paused || newScene);
    if (newScene) state_ = State::kNo;
    if (paused && (release || state_ == State::kAfterPause)) state_ = State::kOnResume;
    if (state_ == State::kOnResume && !paused) {
      state_ = State::kNo;
      return !captured;
    }
    return false;
  }

private:
  enum class State { kNo, kAfterPause, kOnResume };
  State state_ = State::kNo;
};

}  // namespace render
