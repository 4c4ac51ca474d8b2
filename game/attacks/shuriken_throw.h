#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

class AIStateMachine;

// Three throwing stars in a fan, fired by the enemy's clip through SpawnAndRelease: the middle one
// at where the player stood when the ranged attack began (the machine's lastPlayerSighting), the
// other two anglesBetweenShuriken degrees to either side.
class ShurikenThrow : public engine::Behaviour {
  UC_COMPONENT(ShurikenThrow, engine::Behaviour)

public:
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::GameObject> Shuriken;  // a template carrying a Fireball
  engine::Ref<engine::Transform> shurikenSpawnPoint;
  float anglesBetweenShuriken = 0;
  float forceToAdd = 0;
  float heightOffset = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void SpawnAndRelease();

private:
  bool shurikensReady = false;
  engine::Ref<AIStateMachine> sm;
};

}  // namespace game
