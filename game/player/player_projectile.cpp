#include "game/player/player_projectile.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "framework/weapons/effect_bullet.h"

namespace game {

void PlayerProjectile::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("speed", speed, engine::Range(0, 1000));
  v("explosion", explosion);
}

void PlayerProjectile::Update() {
  engine::World& w = *world();
  const engine::Vector3 p0 = transform().position();
  const engine::Vector3 direction = transform().forward();
  const float step = speed * w.time().deltaTime();
  transform().SetPosition(p0 + direction * step);
  if (step <= 0) return;
  // What stops bullets stops it: the player who fired it (whose body it starts in) is not among
  // them, nor are trigger volumes such as pickups and room sensors.
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(w, p0, kRadius, direction, hit, step, fw::BulletBlockerMask(w),
                                   engine::QueryTriggers::Ignore)) {
    return;
  }
  if (explosion) w.Instantiate(*explosion, hit.point, engine::math::kIdentity);
  w.Destroy(gameObject());
}

}  // namespace game
