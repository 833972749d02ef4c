/*
 * Turns a pair of GLSL sources into a linked program, passing the driver's log back as text on
 * failure. Build compiles both stages, links them and keeps just the program, which the destructor
 * deletes.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an empty log still reads as a terminated string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

// Returns 0 on failure, which GL does not use as the name of a real shader, so Build can test the
// result directly.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
  std::string why;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  // Skipped after a vertex failure, so `why` keeps the first error.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + " " + why;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL puts off deleting an attached shader until its program lets go of it, so this is fine
  // before the link status is read.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program_, length, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    glDeleteProgram(program_);
    // Back to 0, so the destructor does not delete the program a second time.
    program_ = 0;
    return false;
  }
  return true;
}

}  // namespace velmora
