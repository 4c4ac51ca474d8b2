#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/routines/routine.h"
#include "game/encounters/area.h"

namespace game {

class EnemyDamageHandler;

// A boss room's encounter: no waves. The first time anything enters, it marks the map, locks the
// doors (combat on), brings in the boss at the spawn point and shows the boss health bar with the
// boss's picture. Once the boss is dead (or burst) it stores the beaten-boss key and the progress,
// hides the bar, and two seconds later opens the doors and brings in the portal to the next floor.
// It posts no "ROOM CLEARED", counts no enemies and shows no enemy counter. Later entries only
// mark the map.
class BossFightInitialize : public Area {
  UC_COMPONENT(BossFightInitialize, Area)

public:
  engine::Ref<engine::GameObject> boss;  // a template
  engine::Ref<EnemyDamageHandler> bossHealth;  // the boss brought in; none before the fight
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::GameObject> bossPortal;  // a template
  int bossImageIndex = 0;
  std::string bossSaveKey;  // one of the four beaten-boss keys

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override {}  // a boss room draws no waves
  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
  engine::Routine EndFight();

  bool fighting() const { return bossArrived_; }

private:
  bool bossArrived_ = false;
};

}  // namespace game
