#pragma once

namespace engine {
class TypeRegistry;
}

namespace services {

// The service components content may place: CameraShake (on a camera object).
void RegisterServiceTypes(engine::TypeRegistry& registry);

}  // namespace services
