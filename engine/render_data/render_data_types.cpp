/*
 * Adds the rendering components and assets to the caller's registry, components through
 * AddComponent and assets through AddAsset, so a new type here needs its header included and a
 * line using the call that matches its base class.
 */
#include "engine/render_data/render_data_types.h"

#include "engine/core/type_registry.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/light.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/particle_system.h"
#include "engine/render_data/texture.h"

namespace engine {

void RegisterRenderDataTypes(TypeRegistry& registry) {
  registry.AddComponent<Camera>();
  registry.AddComponent<Light>();
  registry.AddComponent<MeshFilter>();
  registry.AddComponent<MeshRenderer>();
  registry.AddComponent<ParticleSystem>();
  registry.AddAsset<Material>();
  registry.AddAsset<Mesh>();
  registry.AddAsset<Texture>();
}

}  // namespace engine
