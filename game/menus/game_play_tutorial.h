#pragma once

#include "engine/core/behaviour.h"
#include "game/common/enums.h"

namespace game {

// The first-run tutorial of a new game, in three steps: the controls explanation stays up until
// the first room fight starts; when that fight ends the game pauses and the portal explanation is
// shown; closing it finishes the tutorial for good. Each step is stored at once, so a tutorial cut
// short by quitting resumes at the step it was at. It belongs to the floors: in the hub (and the
// ending) the tutorial object hides itself, whatever the step.
class GamePlayTutorial : public engine::Behaviour {
  UC_COMPONENT(GamePlayTutorial, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> gamePlayTutorialAnimation;  // the animated controls explanation
  engine::Ref<engine::GameObject> portalTutorial;             // the portal explanation panel

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

  GamePlayTutorialPhases phase() const { return currentPhase; }

private:
  void Advance(GamePlayTutorialPhases next);

  GamePlayTutorialPhases currentPhase = GamePlayTutorialPhases::Finished;
  bool fightSeen_ = false;  // a fight was under way since this activation
};

}  // namespace game
