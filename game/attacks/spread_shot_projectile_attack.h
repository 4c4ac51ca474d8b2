#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

// A volley, fired by the enemy's clip through SpawnAndRelease: between minimumProjectiles and
// maximumProjectiles shots (at most five) leave the spawn point, each aimed at the player and then
// thrown off the aim line by up to `spread` degrees in a random direction around it, so the volley
// fills a cone.
class SpreadShotProjectileAttack : public engine::Behaviour {
  UC_COMPONENT(SpreadShotProjectileAttack, engine::Behaviour)

public:
  static constexpr int kSlots = 5;

  engine::Ref<engine::GameObject> projectile;  // a template carrying a Fireball
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Transform> projectileSpawnPoint;
  int spread = 0;  // degrees
  float targetHeightOffset = 0;
  int minimumProjectiles = 5;
  int maximumProjectiles = 5;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void SpawnAndRelease();

private:
  bool projectilesReady = false;
  std::array<engine::Ref<engine::GameObject>, kSlots> spawnedProjectiles;
};

}  // namespace game
