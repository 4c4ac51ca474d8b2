#pragma once

namespace engine {
class TypeRegistry;
}

namespace rig {

// The on-screen controls content may place: TouchButton, TouchJoystick, TouchPad.
void RegisterRigTypes(engine::TypeRegistry& registry);

}  // namespace rig
