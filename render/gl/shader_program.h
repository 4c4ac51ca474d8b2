#pragma once

// A linked pair of shaders. Sources are written once in the language common to desktop OpenGL 3.3
// and OpenGL ES 3.0; the version line in front of them is chosen here, so a phone build needs no
// second copy of any shader.

#include <string>

namespace render {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; false with the stage and the driver's log in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  // The uniform's location, or -1 when the program has none of that name (the driver dropped it).
  int Uniform(const char* name) const;
  unsigned id() const { return program_; }

private:
  unsigned program_ = 0;
};

}  // namespace render
