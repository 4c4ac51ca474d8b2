/*
 * Collects rectangles as vertices on the CPU and sends them to OpenGL in one draw per run of equal
 * texture and clip. Begin sets the state and must come first; Quad, Fill and Outline then queue,
 * and End draws what is left. Flush does the drawing, and is also called whenever the texture or
 * clip is about to change, so quads appear in the order they were queued. Flush does not bind the
 * program again, so the one Begin selected must stay current until End.
 */
#include "render/ui/sprite_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Position 2, uv 2, colour 4: the layout that the attribute offsets in Create and the vertices in
// Quad must both follow.
constexpr int kFloatsPerVertex = 8;

}  // namespace

std::unique_ptr<SpriteBatch> SpriteBatch::Create(std::string& error) {
  std::unique_ptr<SpriteBatch> batch(new SpriteBatch());
  if (!batch->program_.Build("sprites", kVertex, kFragment, error)) return nullptr;
  glGenVertexArrays(1, &batch->vao_);
  glGenBuffers(1, &batch->vertexBuffer_);
  glGenBuffers(1, &batch->indexBuffer_);
  glBindVertexArray(batch->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, batch->vertexBuffer_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  // Bound while the vertex array is bound, so the vertex array remembers it; Flush relies on this
  // to upload indices and draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch->indexBuffer_);
  glBindVertexArray(0);
  batch->vertices_.reserve(4096 * 4 * kFloatsPerVertex);
  return batch;
}

SpriteBatch::~SpriteBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void SpriteBatch::Begin(int width, int height, unsigned white) {
  width_ = width;
  height_ = height;
  white_ = white;
  texture_ = white;
  drawCalls_ = 0;
  vertices_.clear();
  glViewport(0, 0, width, height);
  // Queue order alone decides what covers what, so depth plays no part.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that coverage builds up in the target: 0.5 over 0.5 gives
  // 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.Uniform("uTexture"), 0);
}

void SpriteBatch::Quad(const PixelRect& r, engine::Color c, unsigned texture, engine::Vector2 uv0, engine::Vector2 uv1) {
  // Tested before the texture, so an invisible quad does not split a batch.
  if (c.a <= 0 || r.x1 <= r.x0 || r.y1 <= r.y0) return;
  if (texture != texture_) {
    // The queued quads belong to the old texture and must be drawn before it is replaced.
    Flush();
    texture_ = texture;
  }
  vertices_.insert(vertices_.end(), {r.x0, r.y0, uv0.x, uv0.y, c.r, c.g, c.b, c.a,  //
                                     r.x1, r.y0, uv1.x, uv0.y, c.r, c.g, c.b, c.a,  //
                                     r.x1, r.y1, uv1.x, uv1.y, c.r, c.g, c.b, c.a,  //
                                     r.x0, r.y1, uv0.x, uv1.y, c.r, c.g, c.b, c.a});
}

void SpriteBatch::Outline(const PixelRect& r, engine::Color c, float t) {
  Fill({r.x0, r.y0, r.x1, r.y0 + t}, c);
  Fill({r.x0, r.y1 - t, r.x1, r.y1}, c);
  // The sides stop short of the top and bottom strips, so a translucent colour is not blended
  // twice at the corners. With a 10 px square and thickness 1 they run from 1 to 9.
  Fill({r.x0, r.y0 + t, r.x0 + t, r.y1 - t}, c);
  Fill({r.x1 - t, r.y0 + t, r.x1, r.y1 - t}, c);
}

void SpriteBatch::SetClip(std::optional<PixelRect> clip) {
  // The scissor acts at draw time, so quads queued under the old clip go out first.
  Flush();
  if (!clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Rounds outward to whole pixels: 10.4 to 20.2 becomes x 10, width 11. Width is measured from
  // the clamped start, so -5 to 20 gives x 0, width 20 and the right edge stays put.
  const int x = static_cast<int>(std::floor(std::max(clip->x0, 0.0f)));
  const int y = static_cast<int>(std::floor(std::max(clip->y0, 0.0f)));
  // glScissor rejects negative sizes; an inverted or off-screen clip becomes empty.
  const int w = std::max(0, static_cast<int>(std::ceil(clip->x1)) - x);
  const int h = std::max(0, static_cast<int>(std::ceil(clip->y1)) - y);
  glScissor(x, y, w, h);
}

// Depth testing and culling stay off afterwards; a later pass that needs them must enable them.
void SpriteBatch::End() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / (4 * kFloatsPerVertex);
  glBindVertexArray(vao_);
  if (quads > quadCapacity_) {
    // Indices for every quad up to the capacity, made once as the batch grows.
    quadCapacity_ = std::max<size_t>(quads, quadCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(quadCapacity_ * 6);
    for (uint32_t q = 0; q < quadCapacity_; ++q) {
      const uint32_t v = q * 4;
      // Two triangles share the diagonal from corner 0 to corner 2; quad 1 uses 4, 5, 6 and 4, 6,
      // 7.
      indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const size_t bytes = vertices_.size() * sizeof(float);
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    // Only reserves storage, counted in bytes; the upload below must fit within it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
  // Keeps the vector's memory for the next batch.
  vertices_.clear();
}

}  // namespace render
