#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/encounters/enemy_set.h"

namespace game {

// A trap that lets loose a fixed set of enemies the first time the player walks into its trigger
// volume, outside any wave: they do not lock the doors, are not counted and hold up no room's
// clearing. Anything else walking in (an enemy, a pickup) leaves it armed.
class EnemySpawner : public engine::Behaviour {
  UC_COMPONENT(EnemySpawner, engine::Behaviour)

public:
  std::vector<EnemySpawn> enemiesToSpawn;

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
