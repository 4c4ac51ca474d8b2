#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Half a second after it is made, raises the acceleration setting of the player controller on its
// object by 0.008 a Speed level. Beside MyFpControler, which raises it too, the bonus counts twice.
class ApplySkillPoints : public engine::Behaviour {
  UC_COMPONENT(ApplySkillPoints, engine::Behaviour)

public:
  void Awake() override;

private:
  engine::Routine RaiseAcceleration();
};

}  // namespace game
