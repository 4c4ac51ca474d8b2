/*
 * Each frame's position comes from the stored rest position and the total elapsed time, so offsets
 * never accumulate.
 */
#include "game/effects/bob.h"

#include <cmath>

#include "engine/core/world.h"

namespace game {

void Bob::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("height", height, engine::Range(0, 100));
  v("frequency", frequency, engine::Range(0, 100));
}

void Bob::Start() { rest_ = transform().localPosition(); }

void Bob::LateUpdate() {
  elapsed_ += world()->time().deltaTime();
  // At frequency 0.5, half a second gives a phase of pi/2, where the offset peaks at full height.
  const double phase = 2 * 3.14159265358979 * frequency * elapsed_;
  const float offset = height * static_cast<float>(std::sin(phase));
  transform().SetLocalPosition(rest_ + engine::Vector3(0, offset, 0));
}

}  // namespace game
