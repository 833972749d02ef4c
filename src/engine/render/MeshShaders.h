#pragma once
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>

#include "engine/render/Light.h"
#include "engine/render/ShaderProgram.h"

namespace velmora {

class Log;

// The mesh shader compiled for each kind of surface a frame draws: lit or not, textured or
// not, fogged or not, and lit by how many lights. A program is built the first time its
// kind is asked for and kept; the scene's lighting rarely changes, so a frame uses a few.
class MeshShaders {
 public:
  struct Uniforms {
    GLint model, normalMatrix, viewProjection, cameraPosition, uvTransform, emission, texture, ambient, toLight,
        lightColor, highlightColor, fogColor, fogStart, fogScale;
  };
  struct Program {
    ShaderProgram program;
    Uniforms u{};
    long camera = -1;  // the camera pass its per-pass uniforms were last set for
  };

  explicit MeshShaders(Log& log) : log_(log) {}

  // Builds the fullest kind, so that a fault in the sources shows when the renderer starts.
  bool Init(std::string& error);
  // The program for this kind of surface, built if need be; null if it does not build (said
  // once in the log).
  Program* Get(bool lit, bool textured, bool fog, int lightCount);

 private:
  static constexpr int KINDS = 2 * 2 * 2 * (Light::MAX_LIGHTS + 1);
  static int Index(bool lit, bool textured, bool fog, int lightCount);
  std::unique_ptr<Program> Build(bool lit, bool textured, bool fog, int lightCount, std::string& error);

  Log& log_;
  std::array<std::unique_ptr<Program>, KINDS> programs_{};
  std::array<bool, KINDS> failed_{};
};

}  // namespace velmora
