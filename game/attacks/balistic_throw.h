#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

// An enemy's lobbed throw, driven by its clip: SpawnProjectile takes a projectile into the hand,
// ReleaseProjectile throws it on the arc that lands it 1.5 units above the player's feet.
class BalisticThrow : public engine::Behaviour {
  UC_COMPONENT(BalisticThrow, engine::Behaviour)

public:
  static constexpr float kAimAboveFeet = 1.5f;

  engine::Ref<engine::GameObject> projectile;  // a template carrying a BalisticProjectile
  engine::Ref<engine::Transform> Target;       // the player, looked up at every spawn
  engine::Ref<engine::Transform> projectileSpawnPoint;
  engine::Ref<engine::Transform> projectileReleasePoint;

  void Fields(engine::FieldVisitor& v) override;
  void SpawnProjectile();
  void ReleaseProjectile();

  // Where a throw released now lands.
  engine::Vector3 AimPoint() const;

private:
  engine::Ref<engine::GameObject> spawnedProjectile;
};

}  // namespace game
