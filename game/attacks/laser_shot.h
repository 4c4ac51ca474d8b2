#pragma once

#include "framework/weapons/effect_bullet.h"

namespace game {

// The energy pistol's bolt: an effect bullet that travels at `speed` instead of hitting at once,
// sweeping a small sphere along each frame's motion, and hits as any bullet does (impact effect,
// sound, push, damage). Its damage takes the player's Damage skill on its first frame. Like every
// bullet it passes through the player's own body.
class LaserShot : public fw::EffectBullet {
  UC_COMPONENT(LaserShot, fw::EffectBullet)

public:
  float speed = 40;
  float ZSpawnOffset = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // What stops the bolt: what stops any bullet, less the player's own trigger volume.
  static int BlockerMask(const engine::World& world);

private:
  float flightTime_ = 0;
};

}  // namespace game
