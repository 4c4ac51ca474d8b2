#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_desc.h"

namespace game {

// A lobbed projectile. It waits in the thrower's hand until it is given a target; then it leaves
// the hand on the arc that lands it there: for an elevation θ and a gravity g, the launch speed
// v = √(R / (sin 2θ / g)) carries it the straight-line distance R on level ground. The arc is
// flown in its own axes, level ground being the line from the hand to the target, so it climbs
// away from that line and comes back to it at the target. For its first timeToEnableColider
// seconds it hits nothing (so the thrower cannot hit itself); then the first thing it touches
// uses it up, and is hurt unless that collider is on the "Enemy" layer.
class BalisticProjectile : public engine::Behaviour {
  UC_COMPONENT(BalisticProjectile, engine::Behaviour)

public:
  engine::Ref<engine::Transform> source;  // who threw it
  float firingAngle = 45;  // degrees of elevation, strictly between 0 and 90
  float gravity = 9.81f;   // units per second squared, downward along the arc
  float timeToEnableColider = 0;
  float Damage = 0;
  engine::Ref<engine::GameObject> hitFx;  // a template
  engine::LayerMask mask;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  // Launches the projectile from where it stands towards the point.
  void SetTarget(engine::Vector3 point);
  engine::Vector3 target() const { return _target; }
  float forwardSpeed() const { return Vx; }
  float upwardSpeed() const { return Vy; }
  bool launched() const { return launched_; }

private:
  float Vx = 0;
  float Vy = 0;
  float flightDuration = 0;
  engine::Vector3 _target{0, 0, 0};
  float timer = 0;
  bool launched_ = false;
  bool SpawnedFx = false;
};

}  // namespace game
