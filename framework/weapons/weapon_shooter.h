#pragma once

// Fires the weapon beside it while the player's attack activity is active and this weapon is in
// hand: a shot spends one unit of the weapon's unit bank (a weapon with no bank spends nothing)
// and spawns projectileCount projectiles through the object pool, scattered within
// projectileSpread degrees, at FirePosition() facing FireRotation(); it shows the muzzle flash,
// plays the fire sound, plays the fire animation (a clip of the legacy animation on the weapon or
// below it) and kicks the weapon's springs. Shots are at least firingRate seconds
// apart while attack is held, and the first shot of a new attack waits for tapFiringRate since
// the last one.
//
// The spawn position and rotation come from installed providers when there are, else from the
// projectile spawn point (the first-person camera when unset).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace fw {

class LocalPlayer;
class MuzzleFlash;
class Weapon;

class WeaponShooter : public engine::Behaviour {
  UC_COMPONENT(WeaponShooter, engine::Behaviour)

public:
  float firingRate = 0.1f;     // seconds between shots while attack is held
  float tapFiringRate = 0.1f;  // seconds from the last shot to the first of a new attack
  engine::Ref<engine::GameObject> projectileTemplate;
  int projectileCount = 1;
  float projectileSpread = 0;  // degrees
  engine::Ref<engine::Transform> projectileSpawnPoint;
  engine::Ref<MuzzleFlash> muzzleFlash;
  engine::AssetRef<engine::AudioClip> fireSound;
  std::string fireAnimation;  // a clip name; "" for none
  engine::Vector3 recoilPositionForce{0, 0, -0.02f};
  engine::Vector3 recoilRotationForce{-2, 0, 0};

  // Installed providers of the spawn position and rotation; empty: the spawn point's.
  std::function<engine::Vector3()> firePositionProvider;
  std::function<engine::Quaternion()> fireRotationProvider;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  virtual engine::Vector3 FirePosition();
  virtual engine::Quaternion FireRotation();
  // Fires when the interval allows and a unit is loaded; true when a shot went off.
  bool TryFire();

  Weapon* weapon() const;
  engine::Transform* spawnPoint() const;
  float lastFireTime() const { return lastFireTime_; }

protected:
  void Fire();

private:
  engine::Ref<LocalPlayer> player_;
  float lastFireTime_ = -1e9f;        // seconds, for state dumps
  int64_t lastFireNs_ = INT64_MIN / 2; // the same, exactly, for the intervals
  bool freshAttack_ = false;
};

}  // namespace fw
