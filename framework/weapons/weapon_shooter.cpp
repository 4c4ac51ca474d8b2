/*
 * Turns a held attack into timed shots. Update checks that the attack is active and this weapon is
 * in hand, TryFire applies the interval and takes the ammunition, and Fire produces the
 * projectiles and effects. The attack's started event sets freshAttack_, which selects the
 * interval for the next shot and is cleared once that shot is paid for.
 */
#include "framework/weapons/weapon_shooter.h"

#include "engine/animation/legacy_animation.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "framework/inventory/inventory.h"
#include "framework/object_pool.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/weapons/effect_bullet.h"
#include "framework/weapons/muzzle_flash.h"
#include "framework/weapons/weapon.h"

namespace fw {

void WeaponShooter::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("firingRate", firingRate, engine::Range(0, 60));
  v("tapFiringRate", tapFiringRate, engine::Range(0, 60));
  v("projectileTemplate", projectileTemplate);
  v("projectileCount", projectileCount, engine::Range(0, 64));
  v("projectileSpread", projectileSpread, engine::Range(0, 90));
  v("projectileSpawnPoint", projectileSpawnPoint);
  v("muzzleFlash", muzzleFlash);
  v("fireSound", fireSound);
  v("fireAnimation", fireAnimation);
  v("recoilPositionForce", recoilPositionForce, engine::Range(-1, 1));
  v("recoilRotationForce", recoilRotationForce, engine::Range(-90, 90));
  v.State("lastFireTime", lastFireTime_);
  v.State("freshAttack", freshAttack_);
}

void WeaponShooter::Awake() {
  player_ = GetComponentInParent<LocalPlayer>();
  if (player_) player_->attack.started.Add([this](Activity&) { freshAttack_ = true; }, this);
}

Weapon* WeaponShooter::weapon() const { return GetComponent<Weapon>(); }

// Falls back from the set point to the player's camera, and to the weapon's own transform when
// there is no camera either.
engine::Transform* WeaponShooter::spawnPoint() const {
  if (projectileSpawnPoint) return projectileSpawnPoint.get();
  if (FirstPersonCamera* eye = player_ ? player_->camera() : nullptr) return &eye->transform();
  return &transform();
}

engine::Vector3 WeaponShooter::FirePosition() {
  return firePositionProvider ? firePositionProvider() : spawnPoint()->position();
}

engine::Quaternion WeaponShooter::FireRotation() {
  return fireRotationProvider ? fireRotationProvider() : spawnPoint()->rotation();
}

void WeaponShooter::Update() {
  if (!player_ || !player_->attack.active() || player_->currentWeapon() != weapon()) return;
  TryFire();
}

bool WeaponShooter::TryFire() {
  const engine::Time& time = world()->time();
  // With firingRate 0.5 and tapFiringRate 0.2, a new attack 0.3 seconds after the last shot fires
  // at once, while a held one waits until 0.5. lastFireNs_ starts at half of INT64_MIN, so the
  // subtraction below does not overflow before the first shot.
  const float interval = freshAttack_ ? tapFiringRate : firingRate;
  // Game time in whole nanoseconds, so an interval of six frames is six frames.
  if (time.timeNs() - lastFireNs_ < engine::Time::ToNanoseconds(interval)) return false;
  Inventory* inventory = player_ ? player_->inventory() : nullptr;
  ItemInstance* bank = inventory ? inventory->GetUnitBank(gameObject().name()) : nullptr;
  // An empty bank returns before the fire time and freshAttack_ change, so a failed try costs no
  // waiting time.
  if (bank && !bank->TryRemoveUnits(1)) return false;
  lastFireNs_ = time.timeNs();
  lastFireTime_ = time.time();
  freshAttack_ = false;
  Fire();
  return true;
}

void WeaponShooter::Fire() {
  engine::World& w = *world();
  const engine::Vector3 position = FirePosition();
  const engine::Quaternion rotation = FireRotation();
  engine::Transform* shooter = player_ ? &player_->transform() : &transform();
  // A missing template or a count of 0 skips only the projectiles; flash, sound, animation and
  // recoil still follow.
  for (int i = 0; i < projectileCount && projectileTemplate; ++i) {
    engine::Quaternion aim = rotation;
    if (projectileSpread > 0) {
      const float pitch = w.random().Range(-projectileSpread, projectileSpread);
      const float yaw = w.random().Range(-projectileSpread, projectileSpread);
      // Multiplying on the right turns the shot about the aim's own axes. Pitch and yaw are drawn
      // separately, so a spread of 5 allows up to 5 degrees on each.
      aim = rotation * engine::math::Euler(pitch, yaw, 0);
    }
    engine::GameObject* shot = ObjectPool::Of(w).Spawn(*projectileTemplate, position, aim);
    // Bullets are credited to the player's transform, or to the weapon's own when it has no
    // player.
    if (EffectBullet* bullet = shot->GetComponent<EffectBullet>()) bullet->source = shooter;
  }
  if (muzzleFlash) muzzleFlash->Shoot();
  if (fireSound) engine::AudioSystem::Of(w).PlayClipAtPoint(fireSound, position);
  if (!fireAnimation.empty()) {
    if (auto* animation = GetComponentInChildren<engine::LegacyAnimation>()) animation->Play(fireAnimation);
  }
  if (Weapon* model = weapon()) model->AddForce(recoilPositionForce, recoilRotationForce);
}

}  // namespace fw
