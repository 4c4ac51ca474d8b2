// Floor progression: the floor table, the move to the next floor (through a portal, the floor
// chooser or a replay after a death), and the interstitial advert shown on the way down.

#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "game/flow/floor_table.h"
#include "game/flow/scene_names.h"

namespace game {

const char* FloorSceneName(int floorIndex) {
  switch (floorIndex) {
    case 1: case 3: case 4: case 7: case 9: case 10: return kFloor2Scene;
    case 12: return kEndingScene;
    default: return kFloorScene;  // 0, 2, 5, 6, 8, 11 and any other index
  }
}

bool IsBossFloor(int floorIndex) { return floorIndex == 2 || floorIndex == 5 || floorIndex == 8 || floorIndex == 11; }

void GameManager::MoveToNextFloor(bool spawnRoomFloor) {
  SaveData();
  fw::LocalPlayer* local = localPlayer();
  if (local) {
    previousHealth = local->health();
    if (fw::PlayerDamageHandler* body = local->damageHandler()) previousArmor = body->armor;
  }
  previousWeapons.clear();
  if (!spawnRoomFloor) ++currentFloorIndex;
  const char* scene = kFloorScene;
  if (currentFloorIndex != 0) {
    if (fw::Inventory* inventory = local ? local->inventory() : nullptr) {
      for (fw::ItemInstance* bank : inventory->UnitBanks()) previousWeapons.push_back({bank->itemType, bank->count});
    }
    scene = FloorSceneName(currentFloorIndex);
  }
  if (loadingScreen) loadingScreen->SetActive(true);
  if (!spawnRoomFloor) ShowInterstitialAd();
  world()->LoadScene(scene);
}

void GameManager::ShowInterstitialAd() {
  services::Advertising& ads = services::Advertising::Of(*world());
  if (ads.IsReady()) ads.Show();
}

}  // namespace game
