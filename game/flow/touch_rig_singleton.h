#pragma once

#include "game/flow/keep_one_alive.h"

namespace game {

// Keeps one touch-control rig across scene loads; a scene's own copy gives way to it.
class TouchRigSingleton final : public KeepOneAlive<TouchRigSingleton> {
  UC_COMPONENT(TouchRigSingleton, engine::Behaviour)
};

}  // namespace game
