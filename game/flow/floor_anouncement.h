#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace game {

// The panel that names the floor as it starts, with how much stronger its enemies are, for two
// seconds each time it is shown.
class FloorAnouncement : public engine::Behaviour {
  UC_COMPONENT(FloorAnouncement, engine::Behaviour)

public:
  engine::Ref<engine::Text> floorText;
  engine::Ref<engine::Text> enemyDamageText;
  engine::Ref<engine::Text> enemyHealthText;
  engine::Ref<engine::Text> enemySpeedText;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  engine::Routine Announce();
};

}  // namespace game
