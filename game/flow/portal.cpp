/*
 * Spends its trigger volume on the first contact, then either hands the descent to the game
 * manager or pauses the game and leaves the choice to the menu.
 */
#include "game/flow/portal.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/flow/game_manager.h"
#include "game/flow/settings_x.h"

namespace game {

void Portal::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("spawnRoomFloor", spawnRoomFloor);
  v("chooseFloorMenu", chooseFloorMenu);
}

void Portal::OnTriggerEnter(engine::Collider& /*other*/) {
  // Switched off before anything else, so a second contact cannot advance the floor index again.
  if (auto* volume = GetComponent<engine::Collider>()) volume->SetEnabled(false);
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  if (spawnRoomFloor && SettingsX::GetBool(world()->settings(), "FirstBossBeaten")) {
    manager->PauseGame();
    if (chooseFloorMenu) chooseFloorMenu->SetActive(true);
    return;
  }
  manager->MoveToNextFloor(spawnRoomFloor);
}

}  // namespace game
