#pragma once

// Draws the world as the main camera sees it: every enabled mesh renderer in view, with its shared
// material, lit by the nearest lights, faded by the camera's fog, then the particles.
//
// Drawing is batched by material and mesh: renderers that share both are one instanced draw. The
// per-frame lists keep their capacity, so a steady scene allocates nothing from frame to frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render_data/material.h"
#include "render/gl/gpu_mesh_cache.h"
#include "render/gl/gpu_texture_cache.h"
#include "render/gl/shader_program.h"
#include "render/scene/particle_renderer.h"
#include "render/scene/scene_lighting.h"
#include "render/scene/view.h"

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class World;
}  // namespace engine

namespace render {

struct SceneFrameStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int lights = 0;
  int particles = 0;
};

class SceneRenderer {
public:
  // Textures are laid on every surface by its size in metres, so a stretched box keeps its stones
  // the size of stones: one repeat of a picture covers this many metres.
  static constexpr float kTextureMetres = 2.0f;

  // Null, with the reason in `error`, when the shaders do not build.
  static std::unique_ptr<SceneRenderer> Create(GpuTextureCache& textures, std::string& error);
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Clears to the camera's background and draws. `drawableSize` is in pixels; the camera's aspect
  // is set to it. With no camera the frame is cleared to black.
  // Draws into a target of width × height pixels a picture of `aspect` (width / height): the
  // window's shape, which a target scaled down for speed keeps only roughly.
  void Draw(engine::World& world, int width, int height, float aspect);
  const SceneFrameStats& stats() const { return stats_; }

private:
  struct DrawItem {
    const engine::Material* material;
    const GpuMesh* mesh;
    unsigned texture;
    bool transparent;
    bool viewModel;  // part of the weapon in hand
    engine::Matrix4 model;
    const engine::GameObject* creature;  // the enemy whose body this is part of, if any
  };
  explicit SceneRenderer(GpuTextureCache& textures) : textures_(textures) {}
  void Gather(engine::World& world);
  void KeepWhatTheViewSees(const View& view);
  void SortForDrawing(engine::Vector3 eye);
  void AddRenderer(const engine::GameObject& object, const engine::MeshRenderer& renderer);
  void UploadInstances();
  enum class Pass {
    Depth,         // depth only, for the lit pass to follow
    LitOverDepth,  // lit, over the depth the depth pass wrote
    Lit,           // lit, writing depth as it goes
  };
  // Draws items [begin, end) of the sorted list, one instanced call per run of material and mesh.
  void DrawBatches(size_t begin, size_t end, Pass pass);
  void SetFlow(const engine::Material& material);

  ShaderProgram lit_;
  ShaderProgram depth_;
  int colorUniform_ = -1, emissionUniform_ = -1, rimUniform_ = -1;  // set once per material change
  int glowFromTextureUniform_ = -1, flowUniform_ = -1, flowingUniform_ = -1;
  float time_ = 0;  // the game's time this frame: flowing and pulsing surfaces follow it
  GpuMeshCache meshes_;
  GpuTextureCache& textures_;
  std::unique_ptr<ParticleRenderer> particles_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<DrawItem> items_;
  std::vector<const engine::ParticleSystem*> particleSystems_;
  engine::Material fallbackMaterial_;
  engine::Camera* camera_ = nullptr;  // this frame's main camera
  SceneLighting lighting_;
  std::vector<float> instanceData_;
  SceneFrameStats stats_;
  uint64_t frame_ = 0;
};

}  // namespace render
