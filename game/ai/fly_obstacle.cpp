/*
 * Makes the obstacle's radius editable, held between 0 and 10000.
 */
#include "game/ai/fly_obstacle.h"

namespace game {

void FlyObstacle::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("radius", radius, engine::Range(0, 10000));
}

}  // namespace game
