/*
 * Offers one button operation that asks the current GameManager for a new game and does nothing
 * without one.
 */
#include "game/menus/menu_functions.h"

#include "game/flow/game_manager.h"

namespace game {

void MenuFunctions::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Op<&MenuFunctions::NewGameButtonPressed>("NewGameButtonPressed");
}

void MenuFunctions::NewGameButtonPressed() {
  if (GameManager* manager = GameManager::instance()) manager->BeginNewGame();
}

}  // namespace game
