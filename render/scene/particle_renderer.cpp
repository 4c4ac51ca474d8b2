/*
 * Draws the particles of many systems as camera-facing quads with one instanced call. Create sets
 * up a vertex array that pairs four fixed corners with a per-particle buffer; Draw refills that
 * buffer from the live particles, uploads it and blends the sprites additively over what is
 * already there.
 */
#include "render/scene/particle_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render_data/particle_system.h"
#include "render/scene/view.h"

namespace render {

namespace {

// Corners run from -0.5 to 0.5, so the size is the sprite's full width. Doubling them for the
// fragment shader puts the rim of the round sprite at length 1.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  vDistance = length(world - uEye);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// r is the squared distance from the centre, which avoids a square root. At r = 0.5 the alpha is
// multiplied by 0.5 * 0.5 = 0.25, and it reaches zero at the rim without a visible edge.
constexpr const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
  float r = dot(vCorner, vCorner);
  if (r > 1.0) discard;
  float soft = 1.0 - r;
  float fog = exp(-(uFog.a * vDistance) * (uFog.a * vDistance));
  fragColor = vec4(mix(uFog.rgb, vColor.rgb, fog), vColor.a * soft * soft);
}
)";

// Centre, size and colour with alpha: the attribute offsets in Create and the insert in Draw must
// keep this order.
constexpr int kFloatsPerParticle = 8;

}  // namespace

std::unique_ptr<ParticleRenderer> ParticleRenderer::Create(std::string& error) {
  std::unique_ptr<ParticleRenderer> renderer(new ParticleRenderer());
  if (!renderer->program_.Build("particles", kVertex, kFragment, error)) return nullptr;
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &renderer->vao_);
  glGenBuffers(1, &renderer->cornerBuffer_);
  glGenBuffers(1, &renderer->instanceBuffer_);
  glBindVertexArray(renderer->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->instanceBuffer_);
  const GLsizei stride = kFloatsPerParticle * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // Divisor 1 advances the attribute once per particle, while the corners keep the default of once
  // per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  // The colour starts after four floats, 16 bytes into the 32-byte record.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return renderer;
}

ParticleRenderer::~ParticleRenderer() {
  // GL ignores the name 0, so a renderer whose shader failed to build can be destroyed too.
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &cornerBuffer_);
  glDeleteBuffers(1, &instanceBuffer_);
}

int ParticleRenderer::Draw(const std::vector<const engine::ParticleSystem*>& systems, const View& view,
                           engine::Color fogColor, float fogDensity) {
  instances_.clear();
  for (const engine::ParticleSystem* system : systems) {
    for (const engine::Particle& p : system->particles()) {
      // Halfway through its life a particle has 0.75 of its size and half its alpha. A lifetime of
      // zero or less counts as fully aged, which makes it invisible and avoids the division.
      const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      const float size = p.size * (1.0f - 0.5f * life);
      instances_.insert(instances_.end(), {p.position.x, p.position.y, p.position.z, size, p.color.r, p.color.g,
                                           p.color.b, p.color.a * (1.0f - life)});
    }
  }
  const int count = static_cast<int>(instances_.size() / kFloatsPerParticle);
  if (count == 0) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    // Storage at least doubles when it grows, so a slowly rising count rarely reallocates: going
    // from 100 to 101 particles raises 3200 bytes to 6400. The buffer name stays the same, so the
    // vertex array remains valid.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3f(program_.Uniform("uRight"), view.right.x, view.right.y, view.right.z);
  glUniform3f(program_.Uniform("uUp"), view.up.x, view.up.y, view.up.z);
  glUniform3f(program_.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform4f(program_.Uniform("uFog"), fogColor.r, fogColor.g, fogColor.b, fogDensity);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up: flames and sparks glow where they crowd
  // Sprites must not write depth, or a nearer one would cut holes into those drawn after it.
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return count;
}

}  // namespace render
