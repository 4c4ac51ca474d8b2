// Offerings: once a floor the game offers help for an advert after a few cleared rooms.

#include "game/flow/game_manager.h"

namespace game {

void GameManager::RoomCleared() {
  ++numOfRoomsCleared;
  if (numOfRoomsCleared < numOfroomsRequiredForOffering || hasShowedOffering) return;
  // This room reaches the floor's count: choosing and showing the offering belongs to the
  // offering dialog, which is not built yet.
}

}  // namespace game
