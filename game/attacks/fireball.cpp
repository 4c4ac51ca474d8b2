/*
 * Flies a pooled shot in a straight line: each frame it is moved first, then the stretch it just
 * covered is swept for a hit. A miss only checks the flight time, while a hit leaves the effect
 * and gives the object back to the pool. The clock restarts on every enable, but the damage is
 * scaled just once.
 */
#include "game/attacks/fireball.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/damage/damage_handler.h"
#include "game/ai/enemy_scaling.h"
#include "game/attacks/pooled_projectile.h"

namespace game {

void Fireball::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("source", source);
  v("speed", speed, engine::Range(0, 500));
  v("fireballHitFx", fireballHitFx);
  v("launched", launched);
  v("damage", damage, engine::Range(0, 100000));
  v("goDown", goDown);
  v.State("flightTime", flightTime_);
}

void Fireball::OnEnable() { flightTime_ = 0; }

void Fireball::Start() { damage = EnemyScaling::Current().AttackDamage(damage); }

void Fireball::Update() {
  engine::World& w = *world();
  const float dt = w.time().deltaTime();
  engine::Transform& t = transform();
  const engine::Vector3 p0 = t.position();
  t.SetPosition(goDown ? p0 - t.up() * (speed * dt) : p0 + t.forward() * (speed * dt));
  flightTime_ += dt;
  engine::RaycastHit hit;
  // At speed 40 and a frame of 0.02 s the sweep covers 0.8 units, so a thin wall inside that
  // stretch still counts.
  if (!PooledProjectile::Sweep(w, p0, t.position(), source.get(), hit)) {
    if (flightTime_ > PooledProjectile::kMaximumFlightTime) PooledProjectile::Return(gameObject());
    return;
  }
  fw::DamageHandler* handler = fw::DamageHandler::Of(*hit.collider);
  const int enemyLayer = w.project().NameToLayer("Enemy");
  if (handler && handler->gameObject().layer() != enemyLayer) handler->Damage(fw::DamageInfo(damage, source.get()));
  PooledProjectile::SpawnHitEffect(w, fireballHitFx, hit);
  PooledProjectile::Return(gameObject());
}

}  // namespace game
