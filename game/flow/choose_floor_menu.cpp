/*
 * Shows the floor buttons that stored boss victories have unlocked, and starts a run at the floor
 * picked.
 */
#include "game/flow/choose_floor_menu.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/settings_x.h"

namespace game {

void ChooseFloorMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("floorButtons", floorButtons);
  v.Op<&ChooseFloorMenu::ChooseFloor>("ChooseFloor");
}

void ChooseFloorMenu::Start() {
  // Each boss unlocks its own button; the fourth boss unlocks none.
  const char* keys[] = {"FirstBossBeaten", "SecondBossBeaten", "ThirdBossBeaten"};
  // Start shows buttons but hides none, so a locked one has to be inactive in the scene already. A
  // list shorter than three is fine.
  for (size_t i = 0; i < 3 && i < floorButtons.size(); ++i) {
    if (floorButtons[i] && SettingsX::GetBool(world()->settings(), keys[i])) floorButtons[i]->SetActive(true);
  }
}

void ChooseFloorMenu::ChooseFloor(int floor) {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  // The index has to be in place before MoveToNextFloor runs.
  manager->currentFloorIndex = floor;
  manager->UnpauseGame();
  manager->MoveToNextFloor(true);
}

}  // namespace game
