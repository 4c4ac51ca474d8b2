/*
 * Gives the base shooter two callbacks, one for where a shot starts and one for the way it faces,
 * both worked out from the player's camera. The position step records the start point and whether
 * a wall blocked it, and the rotation step reads both, so the position has to be asked for first.
 * Without a camera, both fall back to the spawn point.
 */
#include "game/player/fp_weapon_shooter_extended.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/weapons/effect_bullet.h"

namespace game {

namespace {
constexpr float kAimRayLength = 100000;

fw::FirstPersonCamera* EyeOf(const engine::Component& shooter) {
  fw::LocalPlayer* local = shooter.GetComponentInParent<fw::LocalPlayer>();
  return local ? local->camera() : nullptr;
}
}  // namespace

void FPWeaponShooter_Extended::Fields(engine::FieldVisitor& v) {
  WeaponShooter::Fields(v);
  v("projectileOffset", projectileOffset, engine::Range(-10, 10));
  v("fixRotationOffset", fixRotationOffset);
  v.State("m_blockedSpawnPosition", m_blockedSpawnPosition);
  v.State("m_LayerMask", m_LayerMask);
}

void FPWeaponShooter_Extended::Awake() {
  m_LayerMask = fw::BulletBlockerMask(*world());
  firePositionProvider = [this] { return SetFirePosition(); };
  fireRotationProvider = [this] { return SetFireRotation(); };
  WeaponShooter::Awake();
}

// Trigger volumes (room sensors, pickups) are no walls: the tests look through them.
engine::Vector3 FPWeaponShooter_Extended::SetFirePosition() {
  // Cleared on each call, or one shot against a wall would keep later ones from being aimed.
  m_blockedSpawnPosition = false;
  fw::FirstPersonCamera* eye = EyeOf(*this);
  engine::RaycastHit hit;
  if (!eye) {
    lastFirePosition_ = spawnPoint()->position();
  } else if (projectileOffset.z > 0 && engine::Physics::Raycast(*world(), eye->position(), eye->forward(), hit,
                                                                projectileOffset.z, m_LayerMask, engine::QueryTriggers::Ignore)) {
    m_blockedSpawnPosition = true;
    lastFirePosition_ = hit.point;
  } else {
    // The offset turns with the camera: {0, 0, 1} starts the shot one unit from the spawn point
    // along the view.
    lastFirePosition_ = spawnPoint()->position() + eye->transform().rotation() * projectileOffset;
  }
  return lastFirePosition_;
}

engine::Quaternion FPWeaponShooter_Extended::SetFireRotation() {
  fw::FirstPersonCamera* eye = EyeOf(*this);
  const bool offset = projectileOffset.x != 0 || projectileOffset.y != 0 || projectileOffset.z != 0;
  engine::RaycastHit hit;
  if (eye && fixRotationOffset && !m_blockedSpawnPosition && offset &&
      engine::Physics::Raycast(*world(), eye->position(), eye->forward(), hit, kAimRayLength, m_LayerMask,
                               engine::QueryTriggers::Ignore)) {
    // From where the shot starts, beside the eye, to the point the eye looks at.
    const engine::Vector3 towards = hit.point - lastFirePosition_;
    // A start almost on the target gives no usable direction, so a distance of 0.0001 or less
    // falls through to the spawn point's rotation.
    if (engine::math::Magnitude(towards) > 1e-4f) return engine::math::LookRotation(towards);
  }
  return spawnPoint()->rotation();
}

}  // namespace game
