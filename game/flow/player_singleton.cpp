#include "game/flow/player_singleton.h"

#include "framework/player/local_player.h"
#include "game/player/my_player_damage_handler.h"

namespace game {

void PlayerSingleton::GiveWayTo(engine::GameObject& kept) {
  auto* player = kept.GetComponent<fw::LocalPlayer>();
  if (!player) return;
  auto* body = kept.GetComponent<MyPlayerDamageHandler>();
  // A player kept from a death (a replayed floor, or the hub after a run) comes back to life here,
  // as the scene's own player would stand alive.
  if (body && player->isDead()) body->Respawn();
  player->SetPosition(transform().position());
  player->SetRotation({0, transform().eulerAngles().y});
  // The scene's own player would have been made with the health and armour the last floor left;
  // the kept one takes them as that one would have, "start full" for a floor left at 0 included.
  if (body) body->TakeCarriedHealthAndArmor();
}

}  // namespace game
