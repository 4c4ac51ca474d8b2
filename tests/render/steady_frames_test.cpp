/*
 * Checks that drawing a scene that has settled makes no C++ heap allocation. The replaced
 * operators send every request they serve through one function, which adds to a global count while
 * a flag is set. The test builds a scene with meshes, lights, particles and UI, runs it until
 * caches are filled and the sparks are gone, then sets the flag around each Draw and expects a
 * count of zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/light.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "offscreen_gl.h"

// Every allocation of this test program goes through here; the count runs only while armed.
namespace {
// Global to the process, so an allocation on another thread while this is set counts too. Both
// variables are atomic for that reason.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Every form of new and delete is replaced together, so each pair stays matched.
namespace {
// A debugger's breakpoint here shows where a frame allocates.
[[gnu::noinline]] void CountAllocation() { gAllocations.fetch_add(1, std::memory_order_relaxed); }

// malloc may return null for a size of 0, which the throwing operators would take for a failure,
// so at least one byte is requested. Memory that a library gets by calling malloc directly does
// not pass through here and is not counted.
void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) CountAllocation();
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Every delete form ends in free because every new form above takes its memory from malloc; the
// size passed to the sized forms is not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace render::testing {
namespace {

using namespace engine;

TEST(SteadyFrames, DrawingAnUnchangingSceneAllocatesNothing) {
  OffscreenGl& gl = SharedGl();
  ASSERT_NE(gl.renderer, nullptr);
  World world;
  GameObject* eye = world.CreateObject("MainCamera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>()->fogDensity = 0.05f;
  auto stone = std::make_shared<Material>();
  auto texture = std::make_shared<Texture>();
  texture->recipe = TextureRecipe::Noise;
  stone->texture = AssetRef<Texture>(texture);
  for (int i = 0; i < 30; ++i) {
    GameObject* block = world.CreateObject("Block");
    // Five rows of six: i = 29 gives x 5 - 3 = 2 and z 4 + 4 = 8. All blocks share one material,
    // and spheres alternate with boxes.
    block->transform().SetPosition({static_cast<float>(i % 6) - 3, 0, 4 + static_cast<float>(i / 6)});
    block->AddComponent<MeshFilter>()->primitive = i % 2 ? "box" : "sphere";
    block->AddComponent<MeshRenderer>()->material = AssetRef<Material>(stone);
  }
  for (int i = 0; i < 10; ++i) {
    GameObject* torch = world.CreateObject("Torch");
    torch->transform().SetPosition({static_cast<float>(i) - 5, 2, 5});
    // Flicker changes the light from frame to frame, so the renderer has lighting to work out even
    // in a scene that otherwise stands still.
    torch->AddComponent<Light>()->flicker = 0.3f;
  }
  auto* flame = world.CreateObject("Flame")->AddComponent<ParticleSystem>();
  flame->loop = true;
  flame->emissionRate = 50;

  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<UIRect>();
  GameObject* label = world.CreateObject("Label", &canvas->transform());
  label->AddComponent<UIRect>()->sizeDelta = {600, 80};
  label->AddComponent<Text>()->text = "<color=red>ROOM</color> CLEARED";
  GameObject* button = world.CreateObject("Button", &canvas->transform());
  button->AddComponent<UIRect>()->anchoredPosition = {0, -200};
  button->AddComponent<Button>();
  GameObject* slider = world.CreateObject("Slider", &canvas->transform());
  slider->AddComponent<UIRect>()->anchoredPosition = {0, 200};
  slider->AddComponent<Slider>();

  const int w = gl.window->drawableWidth(), h = gl.window->drawableHeight();
  auto frame = [&] {
    world.RunFrame(16'666'667);
    gl.renderer->Draw(world, gl.window->pointSize(), w, h);
  };
  // Warm up: uploads, the font's atlas, the particle stream filling up to its steady count.
  for (int i = 0; i < 120; ++i) frame();
  // Stopped only after two seconds of emission, so that buffers have already grown to the stream's
  // full size before the counted frames.
  flame->Stop();
  for (int i = 0; i < 90; ++i) frame();  // the last sparks die; the scene no longer changes

  gAllocations = 0;
  for (int i = 0; i < 30; ++i) {
    // The world's step stays outside the counted part: only Draw is held to zero, while game code
    // may allocate.
    world.RunFrame(16'666'667);
    gCounting = true;
    gl.renderer->Draw(world, gl.window->pointSize(), w, h);
    gCounting = false;
  }
  EXPECT_EQ(gAllocations.load(), 0) << "30 frames of 30 meshes, 10 flickering lights and a UI";
  // Guards against an empty result, since a Draw that skipped the whole scene would allocate
  // nothing either.
  EXPECT_GT(gl.renderer->sceneStats().meshesDrawn, 0) << "and they were drawn";
}

}  // namespace
}  // namespace render::testing
