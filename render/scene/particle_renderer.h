#pragma once

// Particles as soft round sprites facing the camera, all of a frame in one instanced draw. A
// particle fades and shrinks as it ages, so a flame's sparks die out rather than pop.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "render/gl/shader_program.h"

namespace engine {
class ParticleSystem;
}

namespace render {

struct View;

class ParticleRenderer {
public:
  static std::unique_ptr<ParticleRenderer> Create(std::string& error);
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;
  ~ParticleRenderer();

  // Draws the live particles of `systems`; returns how many were drawn.
  int Draw(const std::vector<const engine::ParticleSystem*>& systems, const View& view, engine::Color fogColor,
           float fogDensity);

private:
  ParticleRenderer() = default;

  ShaderProgram program_;
  unsigned vao_ = 0;
  unsigned cornerBuffer_ = 0;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<float> instances_;
};

}  // namespace render
