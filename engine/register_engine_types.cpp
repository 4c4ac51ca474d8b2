/*
 * Hands one registry to the subsystems' registration functions in turn, all filling the same
 * object; a further subsystem's types join by including its header and adding a call to this list.
 */
#include "engine/register_engine_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/core/type_registry.h"
#include "engine/navigation/navigation_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render_data/render_data_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterAnimationTypes(registry);
  RegisterAudioTypes(registry);
  RegisterNavigationTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterRenderDataTypes(registry);
  RegisterUiTypes(registry);
}

}  // namespace engine
