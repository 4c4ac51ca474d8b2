/*
 * Works out the kills from the current area's two counts each frame and rewrites the text when
 * needed.
 */
#include "game/encounters/enemy_counter.h"

#include <string>

#include "game/encounters/area.h"
#include "game/flow/game_manager.h"

namespace game {

void EnemyCounter::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("enemiesLeft", enemiesLeft);
}

void EnemyCounter::Update() {
  const GameManager* manager = GameManager::instance();
  if (!manager || !manager->currentArea || !enemiesLeft) return;
  const Area& area = *manager->currentArea;
  // With 7 enemies in the room and 4 left this gives 3 killed.
  const int killed = area.totalEnemiesInRoom - area.enemiesLeftInRoom;
  // The text is only made again when a number changed.
  if (killed == shownKilled_ && area.totalEnemiesInRoom == shownTotal_ && !enemiesLeft->text.empty()) return;
  // The check above compares against these two; without them the string would be built again every
  // frame.
  shownKilled_ = killed;
  shownTotal_ = area.totalEnemiesInRoom;
  enemiesLeft->SetText(std::to_string(killed) + "/" + std::to_string(area.totalEnemiesInRoom));
}

}  // namespace game
