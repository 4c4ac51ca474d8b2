#include "game/flow/player_singleton.h"

#include "framework/player/local_player.h"

namespace game {

void PlayerSingleton::GiveWayTo(engine::GameObject& kept) {
  auto* player = kept.GetComponent<fw::LocalPlayer>();
  if (!player) return;
  player->SetPosition(transform().position());
  player->SetRotation({0, transform().eulerAngles().y});
}

}  // namespace game
