#include "game/loot/fountain.h"

#include "engine/core/world.h"

namespace game {

void Fountain::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("flesh", flesh);
  v("yMin", yMin, engine::Range(-100000, 100000));
  v("yMax", yMax, engine::Range(-100000, 100000));
  v("zMin", zMin, engine::Range(-100000, 100000));
  v("zMax", zMax, engine::Range(-100000, 100000));
}

void Fountain::Start() {
  engine::Random& random = world()->random();
  for (const engine::Ref<engine::Rigidbody>& body : flesh) {
    // Both draws are made for every entry, so a missing body does not shift the ones after it.
    const float y = random.Range(yMin, yMax);
    const float z = random.Range(zMin, zMax);
    if (body) body->AddRelativeForce({0, y, z}, engine::ForceMode::Force);
  }
}

}  // namespace game
