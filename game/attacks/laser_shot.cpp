/*
 * Moves the bolt forward each frame and casts a sphere along the step it just made, handing a hit
 * to the inherited HandleHit. A bolt that hits nothing goes back to the pool once its flight time
 * runs out. OnEnable restarts that clock for the next flight.
 */
#include "game/attacks/laser_shot.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/attacks/pooled_projectile.h"
#include "game/flow/game_manager.h"

namespace game {

void LaserShot::Fields(engine::FieldVisitor& v) {
  EffectBullet::Fields(v);
  v("speed", speed, engine::Range(0, 1000));
  v("ZSpawnOffset", ZSpawnOffset, engine::Range(-100, 100));
  v.State("flightTime", flightTime_);
}

void LaserShot::Awake() { bulletTransform = &transform(); }

void LaserShot::OnEnable() { flightTime_ = 0; }

void LaserShot::Start() {
  initialized = true;
  const GameManager* manager = GameManager::instance();
  // Adds to the damage already there: a DamageCoefcient of 2 at skill level 3 gives 6 more, and no
  // manager gives nothing.
  damage += DamageCoefcient * static_cast<float>(manager ? manager->SkillLevel(Skills::Damage) : 0);
}

int LaserShot::BlockerMask(const engine::World& world) {
  // The player's own "Trigger" volume stops no bullet either: the bolt leaves from inside it.
  int mask = fw::BulletBlockerMask(world);
  const int ownVolume = world.project().NameToLayer("PlayerTrigger");
  // A negative number means the project has no such layer, and shifting by it would be undefined.
  if (ownVolume >= 0) mask &= ~(1 << ownVolume);
  return mask;
}

void LaserShot::Update() {
  engine::World& w = *world();
  const float dt = w.time().deltaTime();
  engine::Transform& t = transform();
  const engine::Vector3 p0 = t.position();
  const float step = speed * dt;
  t.SetPosition(p0 + t.forward() * step);
  flightTime_ += dt;
  if (step > 0 && engine::Physics::SphereCast(w, p0, PooledProjectile::kHitRadius, t.forward(), hitInfo, step, BlockerMask(w))) {
    HandleHit();
  } else if (flightTime_ > PooledProjectile::kMaximumFlightTime) {
    PooledProjectile::Return(gameObject());
  }
}

}  // namespace game
