#pragma once

#include "engine/core/behaviour.h"

namespace game {

// A panel shown over a paused game (the rune description, the failure notice of an advert): its
// button hides the panel and resumes the game, so the game never stays paused behind a panel that
// has gone.
class ResumeOnClose : public engine::Behaviour {
  UC_COMPONENT(ResumeOnClose, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void CloseAndResume();
};

}  // namespace game
