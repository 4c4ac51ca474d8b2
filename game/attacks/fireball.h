#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace game {

// An enemy's straight shot (fireballs, bolts, throwing stars, falling stones): it flies along its
// forward axis, or down its up axis, at `speed`, and is used up by the first thing its small sphere
// touches, walls included. It hurts what it hit through that thing's damage handler, unless the
// handler sits on the "Enemy" layer, and leaves its impact effect there. Its damage grows with the
// floor once, on its first frame: a pooled fireball keeps what it got the first time.
class Fireball : public engine::Behaviour {
  UC_COMPONENT(Fireball, engine::Behaviour)

public:
  engine::Ref<engine::Transform> source;  // who fired it, set by the attack
  float speed = 0;
  engine::Ref<engine::GameObject> fireballHitFx;  // a template
  bool launched = false;
  float damage = 0;
  bool goDown = false;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

private:
  float flightTime_ = 0;
};

}  // namespace game
