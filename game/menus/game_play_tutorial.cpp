#include "game/menus/game_play_tutorial.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_names.h"

namespace game {

void GamePlayTutorial::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("currentPhase", currentPhase);
  v("gamePlayTutorialAnimation", gamePlayTutorialAnimation);
  v("portalTutorial", portalTutorial);
}

void GamePlayTutorial::OnEnable() {
  GameManager* manager = GameManager::instance();
  currentPhase = manager ? manager->gamePlayTutorialPhase : GamePlayTutorialPhases::Finished;
  fightSeen_ = false;
  const std::string& scene = world()->activeScene().name;
  const bool onAFloor = scene != kSpawnRoom && scene != kSpawnRoomDemo && scene != kEndingScene;
  if (currentPhase == GamePlayTutorialPhases::Finished || !onAFloor) {
    gameObject().SetActive(false);
    return;
  }
  // A tutorial resumed past its first step has explained the controls already.
  if (currentPhase != GamePlayTutorialPhases::Spawned && gamePlayTutorialAnimation) {
    gamePlayTutorialAnimation->SetActive(false);
  }
}

void GamePlayTutorial::Update() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  switch (currentPhase) {
    case GamePlayTutorialPhases::Spawned:
      if (!manager->inCombat()) return;
      if (gamePlayTutorialAnimation) gamePlayTutorialAnimation->SetActive(false);
      fightSeen_ = true;
      Advance(GamePlayTutorialPhases::EnteredFight);
      return;
    case GamePlayTutorialPhases::EnteredFight:
      // Resumed at this step (the last launch ended in a fight), the floor starts out of combat:
      // the explanation waits for the end of a fight seen here, not for the quiet before one.
      if (manager->inCombat()) fightSeen_ = true;
      if (manager->inCombat() || !fightSeen_) return;
      manager->PauseGame();
      if (portalTutorial) portalTutorial->SetActive(true);
      Advance(GamePlayTutorialPhases::AfterFightExplanation);
      return;
    case GamePlayTutorialPhases::AfterFightExplanation:
      if (portalTutorial && portalTutorial->activeSelf()) return;
      Advance(GamePlayTutorialPhases::Finished);
      return;
    case GamePlayTutorialPhases::Finished:
      return;
  }
}

void GamePlayTutorial::Advance(GamePlayTutorialPhases next) {
  currentPhase = next;
  world()->settings().SetInt("GamePlayTutorialPhase", static_cast<int>(next));
  if (GameManager* manager = GameManager::instance()) manager->gamePlayTutorialPhase = next;
}

}  // namespace game
