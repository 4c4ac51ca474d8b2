#pragma once

// One frame's picture: the scene through the main camera, then every canvas over it. Reads the
// world and changes nothing in it but the main camera's aspect, which follows the window.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "render/frame/gpu_timer.h"
#include "render/gl/gpu_texture_cache.h"
#include "render/gl/scene_target.h"
#include "render/scene/scene_renderer.h"
#include "render/ui/ui_renderer.h"

namespace engine {
class World;
}

namespace render {

class Renderer {
public:
  static constexpr float kMinSceneScale = 0.25f;

  // Needs a current OpenGL context. Null, with the reason in `error`, when a shader does not
  // build or the font is missing.
  static std::unique_ptr<Renderer> Create(std::string& error);

  // `pointSize` is the window in points (UI layout), width × height its drawable pixels.
  void Draw(engine::World& world, engine::Vector2 pointSize, int width, int height, const PointerLook& pointer = {});
  const SceneFrameStats& sceneStats() const { return scene_->stats(); }
  const UiFrameStats& uiStats() const { return ui_->stats(); }
  // Times the graphics device's work on the scene and on the UI from the next frame on.
  void MeasureGpuTime() {
    if (!gpuTimer_) gpuTimer_ = std::make_unique<GpuTimer>();
  }
  // True, with the device's times of a recent frame in milliseconds, after a Draw that read them.
  bool gpuTimes(double& sceneMs, double& uiMs) const {
    sceneMs = gpuSceneMs_;
    uiMs = gpuUiMs_;
    return gpuTimesFresh_;
  }
  // The share of the window's pixels along each side the scene is drawn at from the next frame
  // on, held within kMinSceneScale to 1; 0 (the default) chooses by the renderer (SceneScaleFor).
  void SetSceneScale(float scale) { fixedSceneScale_ = scale; }
  // The time, in nanoseconds on the steady clock, the last Draw spent issuing the scene's and the
  // UI's drawing (the graphics device may finish the work later, when the picture is shown).
  int64_t lastSceneNs() const { return lastSceneNs_; }
  int64_t lastUiNs() const { return lastUiNs_; }
  // The size the scene was last drawn at (smaller than the window under software rendering).
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }

private:
  Renderer() = default;

  std::unique_ptr<GpuTextureCache> textures_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  SceneTarget sceneTarget_;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  float fixedSceneScale_ = 0;
  std::unique_ptr<GpuTimer> gpuTimer_;
  double gpuSceneMs_ = 0, gpuUiMs_ = 0;
  bool gpuTimesFresh_ = false;
  int64_t lastSceneNs_ = 0, lastUiNs_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace render
