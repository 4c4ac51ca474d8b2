/*
 * Loads the spawn room scene through the world when the operation ReturnToSpawnRoom is invoked.
 */
#include "game/flow/return.h"

#include "engine/core/world.h"
#include "game/flow/scene_names.h"

namespace game {

void Return::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Op<&Return::ReturnToSpawnRoom>("ReturnToSpawnRoom");
}

void Return::ReturnToSpawnRoom() { world()->LoadScene(kSpawnRoom); }

}  // namespace game
