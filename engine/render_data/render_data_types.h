#pragma once

namespace engine {

class TypeRegistry;

// Camera, Light, MeshFilter, MeshRenderer, ParticleSystem; the Material, Mesh and Texture assets.
void RegisterRenderDataTypes(TypeRegistry& registry);

}  // namespace engine
