#pragma once

#include "game/flow/keep_one_alive.h"

namespace game {

// Keeps one player across scene loads; a scene's own copy of the player gives way to it.
class PlayerSingleton final : public KeepOneAlive<PlayerSingleton> {
  UC_COMPONENT(PlayerSingleton, engine::Behaviour)
};

}  // namespace game
