#pragma once

#include "engine/core/behaviour.h"

namespace game {

// The pause panel, shown over a game the pause button paused: Resume hides it and resumes the
// game; Main Menu saves the progress and goes back to the hub's title menu. Its Options button is
// scene wiring (it shows the options panel over it).
class MyPauseMenu : public engine::Behaviour {
  UC_COMPONENT(MyPauseMenu, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;

  void Resume();
  // Saves, leaves the run's runes and carried weapons as they are, and loads the hub with its main
  // menu on show.
  void GoToMainMenu();
};

}  // namespace game
