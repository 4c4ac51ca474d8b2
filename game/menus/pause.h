#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace game {

class MyPauseMenu;

// The on-screen pause button. Pressing it pauses the game through the game manager and shows the
// pause panel; while that panel is up the same place on the screen holds the button's "Resume"
// child, so a touch player resumes where they paused. The rig's "Pause" control (Escape, a pad's
// Start) does the same: it pauses a game in play and resumes one the pause panel holds. A game
// paused by anything else (a dialog, the weapon menu) is left to that: the button is not pressable
// then. In a scene without a pause panel the button pauses nothing, since nothing could resume.
class Pause : public engine::Behaviour {
  UC_COMPONENT(Pause, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  void PauseGameButtonPressed();
  void ResumeGameButtonPressed();

private:
  // The pause panel of the current scene, shown or hidden; none in a scene without one. A scene
  // without one is looked through again now and then, or `now`.
  MyPauseMenu* PauseMenu(bool now = false);
  bool PauseMenuShown();
  // The HUD is up and no pause panel is: a game a press of the button may pause.
  bool InPlay();

  engine::Ref<MyPauseMenu> pauseMenu_;
  uint64_t nextSearchFrame_ = 0;
};

}  // namespace game
