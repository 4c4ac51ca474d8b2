/*
 * Moves by RotationFactor times the frame time, in LateUpdate so that a target moved in Update is
 * already in place. A negative factor circles the other way.
 */
#include "game/effects/rotate.h"

#include "engine/core/world.h"

namespace game {

void Rotate::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("Target", Target);
  v("RotationFactor", RotationFactor, engine::Range(-36000, 36000));
}

void Rotate::LateUpdate() {
  if (!Target) return;
  transform().RotateAround(Target->position(), engine::math::kUp, RotationFactor * world()->time().deltaTime());
}

}  // namespace game
