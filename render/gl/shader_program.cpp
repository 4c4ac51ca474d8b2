/*
 * Builds a GL program from two sources, trying the binary kept on disk first and compiling only
 * when that does not load. Build sets the one piece of state, the program's id, which Use and
 * Uniform read and the destructor deletes. A failed Build leaves the id at 0 and the reason in
 * `error`. Everything here needs the GL context current.
 */
#include "render/gl/shader_program.h"

#include <epoxy/gl.h>

#include "render/gl/shader_binary_cache.h"

namespace render {

namespace {

// Desktop GL 3.3 core reads the ES 3.0 subset once the version line says so; precision qualifiers
// are accepted and ignored there.
constexpr const char* kPrelude =
    "#version 330 core\n"
    "precision highp float;\n"
    "precision highp int;\n";

// GL joins the two strings in order, so the prelude's version line comes first and `source` must
// not bring its own. On failure the result is 0 and `log` holds at most 2047 characters; on
// success `log` is untouched.
unsigned Compile(GLenum stage, const char* source, std::string& log) {
  unsigned shader = glCreateShader(stage);
  const char* parts[] = {kPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char text[2048] = {};
  glGetShaderInfoLog(shader, sizeof text, nullptr, text);
  log = text;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  // A program linked before by this driver from these sources is loaded, not compiled.
  const ShaderBinaryCache cache;
  const std::filesystem::path kept =
      cache.usable() ? cache.FileFor(name, {kPrelude, vertexSource, fragmentSource}) : std::filesystem::path();
  program_ = glCreateProgram();
  if (cache.usable() && cache.Load(kept, program_)) return true;
  // The id goes back to 0 as well, so a compile error below leaves the destructor nothing to
  // delete.
  glDeleteProgram(program_);
  program_ = 0;

  std::string log;
  unsigned vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (vertex == 0) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  unsigned fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (fragment == 0) {
    glDeleteShader(vertex);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  cache.PrepareToKeep(program_);
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) {
    cache.Keep(kept, program_);
    return true;
  }
  char text[2048] = {};
  glGetProgramInfoLog(program_, sizeof text, nullptr, text);
  error = std::string(name) + " program: " + text;
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace render
