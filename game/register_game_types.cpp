#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/effects/disabler.h"
#include "game/effects/orbit_around_target.h"
#include "game/effects/random_scale.h"
#include "game/effects/rotate.h"
#include "game/effects/timed_pooler.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  registry.AddComponent<Disabler>();
  registry.AddComponent<OrbitAroundTarget>();
  registry.AddComponent<RandomScale>();
  registry.AddComponent<Rotate>();
  registry.AddComponent<TimedPooler>();
}

}  // namespace game
