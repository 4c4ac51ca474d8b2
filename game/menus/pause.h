#pragma once

#include "engine/core/behaviour.h"

namespace game {

class MyPauseMenu;

// The on-screen pause button. Pressing it pauses the game through the game manager and shows the
// pause panel; while that panel is up the same place on the screen holds the button's "Resume"
// child, so a touch player resumes where they paused. The rig's "Pause" control (Escape, a pad's
// Start) does the same: it pauses a game in play and resumes one the pause panel holds. A game
// paused by anything else (a dialog, the weapon menu) is left to that: the button is not pressable
// then.
class Pause : public engine::Behaviour {
  UC_COMPONENT(Pause, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  void PauseGameButtonPressed();
  void ResumeGameButtonPressed();

private:
  // The pause panel of the current scene, shown or hidden; none in a scene without one.
  MyPauseMenu* PauseMenu();
  bool PauseMenuShown();
  // The HUD is up and no pause panel is: a game a press of the button may pause.
  bool InPlay();

  engine::Ref<MyPauseMenu> pauseMenu_;
};

}  // namespace game
