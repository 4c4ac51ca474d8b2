#pragma once

// Flat coloured and textured rectangles in screen pixels (origin bottom-left, y up), gathered
// into as few draws as their textures allow. Everything the UI shows is made of these.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "render/gl/shader_program.h"

namespace render {

struct PixelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

class SpriteBatch {
public:
  static std::unique_ptr<SpriteBatch> Create(std::string& error);
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  ~SpriteBatch();

  // Starts a pass over a target of that many pixels; `white` is the texture plain rectangles use.
  void Begin(int width, int height, unsigned white);
  // uv (u0, v0) is the rectangle's bottom-left corner in the texture.
  void Quad(const PixelRect& rect, engine::Color color, unsigned texture, engine::Vector2 uv0 = {0, 0},
            engine::Vector2 uv1 = {1, 1});
  void Fill(const PixelRect& rect, engine::Color color) { Quad(rect, color, white_); }
  // A frame `thickness` pixels wide just inside the rectangle.
  void Outline(const PixelRect& rect, engine::Color color, float thickness);
  // Only pixels inside `clip` are touched until the clip is lifted (none).
  void SetClip(std::optional<PixelRect> clip);
  // Draws what is gathered.
  void End();
  int drawCalls() const { return drawCalls_; }

private:
  SpriteBatch() = default;
  void Flush();

  ShaderProgram program_;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexCapacity_ = 0, quadCapacity_ = 0;
  std::vector<float> vertices_;
  unsigned texture_ = 0, white_ = 0;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
};

}  // namespace render
