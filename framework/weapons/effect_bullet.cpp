/*
 * Casts one ray per arming, applies what it strikes and gives the object back to the pool.
 * OnEnable arms and Update disarms, so the pair sets how often a bullet fires. The ray leaves its
 * result in hitInfo, which must be filled before HandleHit runs.
 */
#include "framework/weapons/effect_bullet.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/damage/damage_handler.h"
#include "framework/object_pool.h"
#include "framework/rules.h"

namespace fw {

int BulletBlockerMask(const engine::World& world) {
  int mask = engine::Physics::kDefaultMask;
  const int player = world.project().NameToLayer("Player");
  // Shifting by a negative index is undefined, so without such a layer the mask stays as it is.
  // Layer 8, for example, clears the bit worth 256.
  if (player >= 0) mask &= ~(1 << player);
  return mask;
}

void EffectBullet::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("damage", damage, engine::Range(0, 1e7));
  v("damageType", damageType);
  v("range", range, engine::Range(0, 10000));
  v("force", force, engine::Range(0, 10000));
  v("impactTemplate", impactTemplate);
  v("impactSound", impactSound);
  v.State("source", source);
  v.State("bulletTransform", bulletTransform);
  v.State("initialized", initialized);
  v.State("armed", armed_);
}

void EffectBullet::Awake() { bulletTransform = &transform(); }

void EffectBullet::OnEnable() { armed_ = true; }

void EffectBullet::Start() {
  initialized = true;
  // The test matters: calling an empty std::function throws.
  if (auto& rule = Rules::Of(*world()).bulletStart) rule(*this);
}

void EffectBullet::Update() {
  if (!armed_) return;
  // Cleared before the cast, so later updates do nothing until the object is enabled again.
  armed_ = false;
  const engine::Transform& t = bulletTransform ? *bulletTransform : transform();
  if (engine::Physics::Raycast(*world(), t.position(), t.forward(), hitInfo, range, BulletBlockerMask(*world()))) {
    HandleHit();
  } else {
    Remove();
  }
}

void EffectBullet::HandleHit() {
  engine::World& w = *world();
  if (impactTemplate) {
    ObjectPool::Of(w).Spawn(*impactTemplate, hitInfo.point, engine::math::LookRotation(hitInfo.normal));
  }
  if (impactSound) engine::AudioSystem::Of(w).PlayClipAtPoint(impactSound, hitInfo.point);
  if (engine::Collider* struck = hitInfo.collider) {
    // The push runs along the bullet's flight, not the surface normal, and skips kinematic bodies,
    // which impulses do not move.
    if (engine::Rigidbody* body = struck->attachedRigidbody(); body && !body->isKinematic && force > 0) {
      body->AddForce(transform().forward() * force, engine::ForceMode::Impulse);
    }
    if (DamageHandler* handler = DamageHandler::Of(*struck)) {
      DamageInfo hit(damage, source.get(), damageType);
      handler->Damage(hit);
    }
  }
  // Comes last because the steps above still read the bullet's transform and hit record.
  Remove();
}

void EffectBullet::Remove() { ObjectPool::Of(*world()).Despawn(gameObject()); }

}  // namespace fw
