/*
 * Flies a thrown object along a calculated arc. SetTarget frees it from the hand, works out both
 * launch speeds and faces it to the target; Update then moves it and sweeps each frame's path for
 * a hit. A hit or an overlong flight returns it to the pool, and OnDisable readies it for the next
 * throw.
 */
#include "game/attacks/balistic_projectile.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/damage/damage_handler.h"
#include "game/ai/enemy_scaling.h"
#include "game/attacks/pooled_projectile.h"

namespace game {

void BalisticProjectile::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("source", source);
  v.State("Vx", Vx);
  v.State("Vy", Vy);
  v.State("flightDuration", flightDuration);
  v("firingAngle", firingAngle, engine::Range(0.1, 89.9));
  v("gravity", gravity, engine::Range(0.01, 1000));
  v.State("_target", _target);
  v("timeToEnableColider", timeToEnableColider, engine::Range(0, 60));
  v.State("timer", timer);
  v.State("launched", launched_);
  v.State("SpawnedFx", SpawnedFx);
  v("Damage", Damage, engine::Range(0, 100000));
  v("hitFx", hitFx);
  v("mask", mask);
}

void BalisticProjectile::Start() { Damage = EnemyScaling::Current().AttackDamage(Damage); }

void BalisticProjectile::OnDisable() {
  // Back in the pool: a reused projectile waits in the hand for its next target.
  launched_ = false;
  SpawnedFx = false;
  timer = 0;
}

void BalisticProjectile::SetTarget(engine::Vector3 point) {
  engine::Transform& t = transform();
  // Still attached, it would be dragged along by the hand's movement during the flight.
  t.SetParent(nullptr);
  _target = point;
  const float R = engine::math::Distance(t.position(), point);
  const float theta = firingAngle * engine::math::kDeg2Rad;
  // Content keeps the angle inside (0, 90) and gravity positive; anything else would give no arc.
  const float reach = std::sin(2 * theta) / gravity;
  // With 45 degrees, gravity 9.81 and a distance of 10, reach is about 0.102, v about 9.9 and both
  // speeds about 7. A reach of zero or less gives no speed instead of a bad root.
  const float v = reach > 0 ? std::sqrt(R / reach) : 0;
  Vx = v * std::cos(theta);
  Vy = v * std::sin(theta);
  // Update moves along the local axes, so this rotation is what aims the arc.
  t.LookAt(point);
  launched_ = true;
}

void BalisticProjectile::Update() {
  if (!launched_) return;
  engine::World& w = *world();
  const float dt = w.time().deltaTime();
  engine::Transform& t = transform();
  const engine::Vector3 p0 = t.position();
  // The timer still holds the time at the start of the frame. With Vy 7 and gravity 9.81, the
  // climb is about 2.1 per second after 0.5 seconds and turns into a descent after about 0.71.
  t.Translate({0, (Vy - gravity * timer) * dt, Vx * dt}, engine::Space::Self);
  timer += dt;
  if (timer < timeToEnableColider) return;
  engine::RaycastHit hit;
  // Sweeping from the previous position keeps a fast projectile from passing through a thin
  // collider between frames.
  if (!PooledProjectile::Sweep(w, p0, t.position(), nullptr, hit)) {
    // A shot that meets nothing would otherwise fly on and never return to the pool.
    if (timer > PooledProjectile::kMaximumFlightTime) PooledProjectile::Return(gameObject());
    return;
  }
  fw::DamageHandler* handler = fw::DamageHandler::Of(*hit.collider);
  // A collider without a handler, or one on the "Enemy" layer, takes no damage but still gets the
  // effect and uses up the projectile.
  if (handler && hit.collider->gameObject().layer() != w.project().NameToLayer("Enemy")) {
    handler->Damage(fw::DamageInfo(Damage, source.get()));
  }
  PooledProjectile::SpawnHitEffect(w, hitFx, hit);
  PooledProjectile::Return(gameObject());
}

}  // namespace game
