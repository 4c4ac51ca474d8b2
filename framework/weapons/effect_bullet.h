#pragma once

// A hitscan bullet: spawned by a shooter through the object pool, it casts one ray along its
// forward axis in its first Update after it is armed and returns itself to the pool.
//
//   creation (Awake):     remembers its transform
//   enabling (OnEnable):  arms itself, so a bullet reused from the pool fires again
//   first frame (Start):  marks itself initialised, then runs the start rule the game installed
//   each frame (Update):  when armed, casts over `range` against the bullet blockers and, on a
//                         hit, runs the hit handling; either way goes back to the pool
//
// The hit handling: the impact effect at the hit point facing along the surface normal, the impact
// sound, a push of `force` on a dynamic body, the damage record to the hit collider's damage
// handler, and the return to the pool. Subclasses (a travelling bullet) replace the steps and
// reuse the hit handling with their own hit record.

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/raycast_hit.h"
#include "framework/damage/damage_info.h"

namespace engine {
class World;
}

namespace fw {

// The layers that stop bullets: every layer but "Ignore Raycast" and the one named "Player".
int BulletBlockerMask(const engine::World& world);

class EffectBullet : public engine::Behaviour {
  UC_COMPONENT(EffectBullet, engine::Behaviour)

public:
  // Damage added per level of the game's damage skill, shared by every effect bullet.
  static inline float DamageCoefcient = 0.2f;

  float damage = 10;
  DamageType damageType = DamageType::Bullet;
  float range = 100;  // metres
  float force = 1;    // push on a dynamic body that is hit
  engine::Ref<engine::GameObject> impactTemplate;
  engine::AssetRef<engine::AudioClip> impactSound;

  // Run-time state.
  engine::Ref<engine::Transform> source;           // who fired it, set by the shooter
  engine::Ref<engine::Transform> bulletTransform;  // its own transform, taken on creation
  bool initialized = false;
  engine::RaycastHit hitInfo;                      // the hit record, good for the frame of the hit

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

protected:
  // The hit handling, for the hit in hitInfo.
  void HandleHit();
  // Back to the pool.
  void Remove();

  bool armed_ = false;
};

}  // namespace fw
