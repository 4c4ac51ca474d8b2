#pragma once

namespace engine {
class TypeRegistry;
}

namespace fw {

// Every component and asset type of the framework that content may name.
void RegisterFrameworkTypes(engine::TypeRegistry& registry);

}  // namespace fw
