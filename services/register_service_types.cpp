/*
 * Adds the camera shake component to the type registry the caller passes in.
 */
#include "services/register_service_types.h"

#include "engine/core/type_registry.h"
#include "services/camera_shake.h"

namespace services {

void RegisterServiceTypes(engine::TypeRegistry& registry) { registry.AddComponent<CameraShake>(); }

}  // namespace services
