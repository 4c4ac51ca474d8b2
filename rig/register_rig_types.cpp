/*
 * Adds the three concrete on-screen controls to a type registry; their abstract base,
 * TouchControl, is not registered.
 */
#include "rig/register_rig_types.h"

#include "engine/core/type_registry.h"
#include "rig/touch_button.h"
#include "rig/touch_joystick.h"
#include "rig/touch_pad.h"

namespace rig {

void RegisterRigTypes(engine::TypeRegistry& registry) {
  registry.AddComponent<TouchButton>();
  registry.AddComponent<TouchJoystick>();
  registry.AddComponent<TouchPad>();
}

}  // namespace rig
