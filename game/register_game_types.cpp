#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/ai/custom_obstacle.h"
#include "game/ai/fly_obstacle.h"
#include "game/effects/aspect_ratio_setter.h"
#include "game/effects/disabler.h"
#include "game/effects/mesh_combiner.h"
#include "game/effects/orbit_around_target.h"
#include "game/effects/particle_disabler.h"
#include "game/effects/particle_sound.h"
#include "game/effects/play_sounds.h"
#include "game/effects/random_scale.h"
#include "game/effects/rotate.h"
#include "game/effects/timed_pooler.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  // Enemy AI
  registry.AddComponent<CustomObstacle>();
  registry.AddComponent<FlyObstacle>();
  // Scene effects
  registry.AddComponent<AspectRatioSetter>();
  registry.AddComponent<Disabler>();
  registry.AddComponent<MeshCombiner>();
  registry.AddComponent<OrbitAroundTarget>();
  registry.AddComponent<ParticleDisabler>();
  registry.AddComponent<ParticleSound>();
  registry.AddComponent<PlaySounds>();
  registry.AddComponent<RandomScale>();
  registry.AddComponent<Rotate>();
  registry.AddComponent<TimedPooler>();
}

}  // namespace game
