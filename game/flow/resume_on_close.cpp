/*
 * Hides the object it sits on, then unpauses the game through the game manager when there is one.
 */
#include "game/flow/resume_on_close.h"

#include "game/flow/game_manager.h"

namespace game {

void ResumeOnClose::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Op<&ResumeOnClose::CloseAndResume>("CloseAndResume");
}

void ResumeOnClose::CloseAndResume() {
  gameObject().SetActive(false);
  if (GameManager* manager = GameManager::instance()) manager->UnpauseGame();
}

}  // namespace game
