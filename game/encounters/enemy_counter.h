#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace game {

// The HUD's "killed / all" count of the room being fought, such as "3/7". It reads the encounter
// whose fight started last and keeps its last numbers while no encounter is known.
class EnemyCounter : public engine::Behaviour {
  UC_COMPONENT(EnemyCounter, engine::Behaviour)

public:
  engine::Ref<engine::Text> enemiesLeft;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

private:
  int shownKilled_ = -1;
  int shownTotal_ = -1;
};

}  // namespace game
