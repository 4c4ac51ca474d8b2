/*
 * Moves the object along its circle first and turns it afterwards, so that it faces the target
 * from its new place. At speed 20 a full circle takes 18 seconds.
 */
#include "game/effects/orbit_around_target.h"

#include "engine/core/world.h"

namespace game {

void OrbitAroundTarget::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("target", target);
  v.State("speed", speed);
}

void OrbitAroundTarget::Update() {
  if (!target) return;
  engine::Vector3 centre = target->transform().position();
  transform().RotateAround(centre, engine::math::kUp, speed * world()->time().deltaTime());
  transform().LookAt(centre);
}

}  // namespace game
