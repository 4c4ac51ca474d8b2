#pragma once

// The player's shooter for weapons that spawn travelling projectiles: shots start at the fire
// position moved by projectileOffset (in the camera's axes), or at the wall when one stands closer
// than the offset's z in front of the camera, so a projectile never starts inside a wall; and,
// unless the spawn was blocked, they are turned to fly at the point under the crosshair.

#include "framework/weapons/weapon_shooter.h"

namespace game {

class FPWeaponShooter_Extended : public fw::WeaponShooter {
  UC_COMPONENT(FPWeaponShooter_Extended, fw::WeaponShooter)

public:
  engine::Vector3 projectileOffset{0, 0, 0};  // camera space; z is also the length of the wall test
  bool fixRotationOffset = true;              // aim spawned projectiles at the point under the crosshair

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::Vector3 SetFirePosition();
  engine::Quaternion SetFireRotation();

  bool blockedSpawnPosition() const { return m_blockedSpawnPosition; }

protected:
  bool m_blockedSpawnPosition = false;

private:
  int m_LayerMask = 0;
  engine::Vector3 lastFirePosition_{0, 0, 0};  // where SetFirePosition put the shot
};

}  // namespace game
