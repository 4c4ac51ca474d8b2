#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace game {

class EnemyDamageHandler;

// A single straight shot, driven by the enemy's ranged clip: either SpawnProjectile (into the hand,
// following it) and later ReleaseProjectile (aimed at the player as they stand then), or
// SpawnAndRelease in one step. When the enemy dies, a projectile still in its hand, or the last
// one it fired if that is still flying, goes back to the pool.
class ProjectileAttack : public engine::Behaviour {
  UC_COMPONENT(ProjectileAttack, engine::Behaviour)

public:
  engine::Ref<engine::GameObject> projectile;  // a template carrying a Fireball
  engine::Ref<engine::Transform> spawnPoint;   // the hand
  engine::Ref<engine::Transform> releasePoint;
  engine::Vector3 forceToAdd{0, 0, 0};
  engine::Ref<engine::Transform> playerTransform;
  float heightTargetOffset = 0;  // added to the player's height when aiming

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SpawnProjectile();
  void ReleaseProjectile();
  void SpawnAndRelease();
  void RemoveSpawnedProjectile();

  engine::GameObject* spawned() const { return spawnedProjectile.get(); }

private:
  void Launch(engine::GameObject& shot);
  bool StillOurs(const engine::GameObject& shot) const;

  engine::Ref<engine::GameObject> spawnedProjectile;
  bool fireballReady = false;
  engine::Ref<EnemyDamageHandler> deathSource_;
  engine::Event<>::Token deathToken_;
};

}  // namespace game
