#pragma once

namespace engine {

class TypeRegistry;

// The component and asset types of every engine subsystem (animation, audio, navigation, physics,
// render data, UI), each registered by its subsystem's own *_types.h. The type registry itself
// knows none of them.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
