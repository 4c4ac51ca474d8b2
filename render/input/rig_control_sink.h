#pragma once

#include <memory>

#include "render/input/control_sink.h"

namespace engine {
class World;
}

namespace render {

// The sink the window's devices play through: the rig's named controls of `world`.
std::unique_ptr<ControlSink> RigControlSink(engine::World& world);

}  // namespace render
