/*
 * Owns a framebuffer with colour and depth renderbuffers, and works out how small the scene should
 * be drawn. A frame calls Bind, draws the scene, then calls BlitToWindow before drawing anything
 * at window size. Neither call sets the viewport, so the caller matches it to the current target.
 */
#include "render/gl/scene_target.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

namespace render {

SceneTarget::~SceneTarget() { Free(); }

void SceneTarget::Free() {
  // A zero framebuffer name means nothing is allocated; the three names are created and cleared
  // together.
  if (framebuffer_ == 0) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
}

void SceneTarget::Bind(int width, int height) {
  // Storage is remade only on the first call or a change of size, so binding every frame at one
  // size stays cheap.
  if (framebuffer_ == 0 || width != width_ || height != height_) {
    Free();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  // Needed on every call, since BlitToWindow leaves the window's framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void SceneTarget::BlitToWindow(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied: GL allows linear filtering for colour but rejects it when depth is
  // included.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

float SceneScaleFor(const char* glRenderer, long pixels) {
  constexpr double kSoftwareBudget = 300'000;  // measured: the hub and a quiet floor hold 60 fps at the 90th percentile on 2 cores
  const bool software = glRenderer && (std::strstr(glRenderer, "llvmpipe") || std::strstr(glRenderer, "softpipe") ||
                                       std::strstr(glRenderer, "SwiftShader"));
  // A null name counts as hardware. Zero pixels also returns here, before the division.
  if (!software || pixels <= kSoftwareBudget) return 1.0f;
  // The scale applies to both sides, so the pixel count falls with its square: 1,200,000 pixels
  // give sqrt(0.25) = 0.5, a quarter of the pixels.
  return static_cast<float>(std::sqrt(kSoftwareBudget / static_cast<double>(pixels)));
}

}  // namespace render
