/*
 * Draws a frame in two timed parts, the scene and then the UI over it. Create builds one texture
 * cache and hands it to both renderers; Draw picks a scene scale, draws the scene straight to the
 * window or through a smaller target that is stretched over it, and then draws the UI at full
 * size.
 */
#include "render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace render {

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->textures_ = std::make_unique<GpuTextureCache>();
  renderer->scene_ = SceneRenderer::Create(*renderer->textures_, error);
  if (!renderer->scene_) return nullptr;
  renderer->ui_ = UiRenderer::Create(*renderer->textures_, error);
  if (!renderer->ui_) return nullptr;
  return renderer;
}

void Renderer::Draw(engine::World& world, engine::Vector2 pointSize, int width, int height, const PointerLook& pointer) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point sceneStart = Clock::now();
  // The counter is raised first, so the sweep falls on frames 300, 600 and so on.
  if (++frame_ % 300 == 0) textures_->Sweep();
  const float scale = fixedSceneScale_ > 0 ? std::clamp(fixedSceneScale_, kMinSceneScale, 1.0f)
                                           : SceneScaleFor(reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                                           static_cast<long>(width) * static_cast<long>(height));
  // At 1920 × 1080 and scale 0.5 the scene is 960 × 540; max keeps a side from rounding down to 0.
  sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  if (gpuTimer_) gpuTimer_->Begin(GpuTimer::kScene);
  // The camera's aspect is the window's, exactly, so the game sees the same camera whatever the
  // scene is drawn at.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  if (scale < 1.0f) {
    sceneTarget_.Bind(sceneWidth_, sceneHeight_);
    scene_->Draw(world, sceneWidth_, sceneHeight_, aspect);
    sceneTarget_.BlitToWindow(width, height);
  } else {
    scene_->Draw(world, width, height, aspect);
  }
  if (gpuTimer_) {
    gpuTimer_->End();
    // The scene's span is ended before the UI's begins, so the two are timed apart.
    gpuTimer_->Begin(GpuTimer::kUi);
  }
  const Clock::time_point uiStart = Clock::now();
  ui_->Draw(world, pointSize, width, height, pointer);
  if (gpuTimer_) {
    gpuTimer_->End();
    // Assigned anew on each timed frame, so gpuTimes returns true only after a Draw that read
    // results.
    gpuTimesFresh_ = gpuTimer_->EndFrame(gpuSceneMs_, gpuUiMs_);
  }
  lastSceneNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(uiStart - sceneStart).count();
  lastUiNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - uiStart).count();
}

}  // namespace render
