#include "game/menus/my_pause_menu.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_names.h"

namespace game {

void MyPauseMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Op<&MyPauseMenu::Resume>("Resume");
  v.Op<&MyPauseMenu::GoToMainMenu>("GoToMainMenu");
}

void MyPauseMenu::Resume() {
  // The panel goes with the pause, so a resumed game is never played behind it.
  gameObject().SetActive(false);
  if (GameManager* manager = GameManager::instance()) manager->UnpauseGame();
}

void MyPauseMenu::GoToMainMenu() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  manager->SaveData();
  manager->skipMainMenu = false;
  manager->UnpauseGame();
  if (manager->loadingScreen) manager->loadingScreen->SetActive(true);
  world()->LoadScene(kSpawnRoom);
}

}  // namespace game
