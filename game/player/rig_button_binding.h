#pragma once

// Calls bound operations when a named button of the touch rig is pressed: lets an on-screen control
// of the rig (which only sets its named button) open a panel of the scene, as the weapon icon at the
// top of the screen opens the weapon menu. It acts while its object is shown.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/operation_binding.h"

namespace game {

class RigButtonBinding : public engine::Behaviour {
  UC_COMPONENT(RigButtonBinding, engine::Behaviour)

public:
  std::string buttonName;
  std::vector<engine::OperationBinding> onPressed;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
