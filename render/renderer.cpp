#include "render/renderer.h"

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
  if (++frame_ % 300 == 0) textures_->Sweep();
  scene_->Draw(world, width, height);
  ui_->Draw(world, pointSize, width, height, pointer);
}

}  // namespace render
