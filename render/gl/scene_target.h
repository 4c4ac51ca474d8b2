#pragma once

// An offscreen picture the scene is drawn into at a size of its own, then stretched onto the
// window. Software renderers pay for every pixel they light, so there the scene is drawn at a
// reduced size while the UI stays sharp at the window's own pixels.

namespace render {

class SceneTarget {
public:
  SceneTarget() = default;
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;
  ~SceneTarget();

  // Draws go to the target from now on, resized to width × height when needed.
  void Bind(int width, int height);
  // Stretches the target over the window's framebuffer (windowWidth × windowHeight) and draws
  // to the window from then on.
  void BlitToWindow(int windowWidth, int windowHeight);

private:
  void Free();

  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// The share of the window's pixels the scene is drawn at, for a renderer named `glRenderer`
// drawing `pixels` pixels: 1 on graphics hardware; on a software renderer small enough to keep
// the scene within about 300,000 pixels (1280 × 720 draws at about 730 × 411).
float SceneScaleFor(const char* glRenderer, long pixels);

}  // namespace render
