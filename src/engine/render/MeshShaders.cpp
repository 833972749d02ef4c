/*
 * Compiles one mesh program per combination of surface switches and light count, and keeps it in a
 * flat array. Get turns the request into a slot with Index, and Build fills an empty slot by
 * putting #define lines before the shared sources. A slot that failed is marked, so later requests
 * return null without compiling or logging again.
 */
#include "engine/render/MeshShaders.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Shaders.h"

namespace velmora {

// Packs the switches into one number, fog lowest. Lit, textured and fogged with 4 lights gives ((4
// * 2 + 1) * 2 + 1) * 2 + 1 = 39, the last of the 40 slots. Unlit kinds ignore the light count and
// share slots 0 to 3.
int MeshShaders::Index(bool lit, bool textured, bool fog, int lightCount) {
  const int lights = lit ? std::clamp(lightCount, 0, Light::MAX_LIGHTS) : 0;
  return ((lights * 2 + (lit ? 1 : 0)) * 2 + (textured ? 1 : 0)) * 2 + (fog ? 1 : 0);
}

bool MeshShaders::Init(std::string& error) {
  auto program = Build(true, true, true, Light::MAX_LIGHTS, error);
  if (!program) return false;
  programs_[static_cast<size_t>(Index(true, true, true, Light::MAX_LIGHTS))] = std::move(program);
  return true;
}

MeshShaders::Program* MeshShaders::Get(bool lit, bool textured, bool fog, int lightCount) {
  const auto i = static_cast<size_t>(Index(lit, textured, fog, lightCount));
  if (!programs_[i] && !failed_[i]) {
    std::string error;
    programs_[i] = Build(lit, textured, fog, lit ? lightCount : 0, error);
    if (!programs_[i]) {
      failed_[i] = true;
      log_.Error("RenderService: cannot build a mesh shader: " + error);
    }
  }
  return programs_[i].get();
}

std::unique_ptr<MeshShaders::Program> MeshShaders::Build(bool lit, bool textured, bool fog, int lightCount,
                                                         std::string& error) {
  // GLSL wants #version ahead of everything but comments and white space, so this text goes first.
  // The light count is clamped as in Index, so a program always matches its slot.
  const std::string defines = "#version 330 core\n#define LIT " + std::to_string(lit ? 1 : 0) +
                              "\n#define TEXTURED " + std::to_string(textured ? 1 : 0) + "\n#define FOG " +
                              std::to_string(fog ? 1 : 0) + "\n#define LIGHT_COUNT " +
                              std::to_string(std::clamp(lightCount, 0, Light::MAX_LIGHTS)) + "\n";
  const std::string vertex = defines + Shaders::meshVertex, fragment = defines + Shaders::meshFragment;
  auto p = std::make_unique<Program>();
  if (!p->program.Build("mesh", vertex.c_str(), fragment.c_str(), error)) return nullptr;
  // The list below fills Uniforms by position. Its members are all GLint, so a wrong order would
  // compile and set the wrong uniforms.
  const ShaderProgram& m = p->program;
  // A uniform the kind does not use is -1, which GL ignores when it is set.
  p->u = {m.Uniform("uModel"),          m.Uniform("uNormalMatrix"),   m.Uniform("uViewProjection"),
          m.Uniform("uCameraPosition"), m.Uniform("uUvTransform"),    m.Uniform("uEmission"),
          m.Uniform("uTexture"),        m.Uniform("uAmbient"),        m.Uniform("uToLight"),
          m.Uniform("uLightColor"),     m.Uniform("uHighlightColor"), m.Uniform("uFogColor"),
          m.Uniform("uFogStart"),       m.Uniform("uFogScale")};
  return p;
}

}  // namespace velmora
