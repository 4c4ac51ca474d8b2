#pragma once

#include "game/flow/keep_one_alive.h"

namespace game {

// Keeps one player across scene loads; a scene's own copy of the player gives way to it, and the
// kept player starts the scene where the scene puts its player (the hub's hall, a floor's
// starting room), facing the same way, with the health and armour the last floor left.
class PlayerSingleton final : public KeepOneAlive<PlayerSingleton> {
  UC_COMPONENT(PlayerSingleton, engine::Behaviour)

protected:
  void GiveWayTo(engine::GameObject& kept) override;
};

}  // namespace game
