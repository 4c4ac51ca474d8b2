/*
 * Multiplies the scale by one random factor on all axes, which keeps the proportions. With
 * multipliers 0.8 and 1.2, a scale of 2 ends between 1.6 and 2.4.
 */
#include "game/effects/random_scale.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

void RandomScale::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("minimumScaleMultiplier", minimumScaleMultiplier, engine::Range(0, 1000));
  v("maximumScaleMultiplier", maximumScaleMultiplier, engine::Range(0, 1000));
}

void RandomScale::Start() {
  float factor = world()->random().Range(minimumScaleMultiplier, maximumScaleMultiplier);
  transform().SetLocalScale(transform().localScale() * factor);
}

}  // namespace game
