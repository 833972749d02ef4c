#pragma once
#include <epoxy/gl.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshShaders.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldMatrixCache.h"

namespace velmora {

class Camera;
class Log;
class MeshRenderer;
class ParticleEffect;

// The OpenGL 3.3 side of rendering. A frame is drawn into an offscreen target (so the last
// frame can be read back for screenshots at any time) and then copied to the window. On
// Mesa's software rasterisers it is drawn straight into the window's back buffer instead:
// there the copy cost a sixth of a frame's CPU, and their swap copies the back buffer out
// and keeps it, so the last frame can still be read from it.
// Needs the window's GL context current for its whole life.
class GlRenderer {
 public:
  explicit GlRenderer(Log& log);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;

  // Whether the current context is one of Mesa's software rasterisers (llvmpipe, softpipe),
  // where every pixel's work and every full-screen copy is paid on the CPU.
  static bool SoftwareRasteriser();

  // Compiles the shaders and uploads the built-in meshes; false with the reason.
  bool Init(std::string& error);

  // Binds the offscreen target at this size (remade when the size changes).
  void BeginFrame(int width, int height);
  void Clear(Color c);
  // Draws what one camera sees over the whole target, clearing as the camera says.
  void DrawCamera(const Camera& camera, const SceneLighting& lighting, const std::vector<MeshRenderer*>& renderers,
                  const std::vector<ParticleEffect*>& effects);
  // Copies the target to the window's framebuffer.
  void Present(int windowWidth, int windowHeight);
  // The last frame drawn, rows from the top, opaque; false before the first frame.
  bool ReadFrame(ImageRgba& out);

  int drawCalls = 0;    // in the current (or last) frame
  long triangles = 0;   // those draw calls' triangles

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct ParticleUniforms {
    GLint viewProjection, spot, cameraPosition, fog, fogStart, fogEnd;
  };

  void UploadMesh(PrimitiveMesh::SHAPE shape);
  void MakeSpotTexture();
  void ResizeTarget(int width, int height);
  void DrawParticles(const Camera& camera, const SceneLighting& lighting, const float* viewProjection,
                     const std::vector<ParticleEffect*>& effects);

  Log& log_;
  TextureCache textures_;
  WorldMatrixCache matrices_;
  StaticBatcher batcher_;
  long frame_ = 0, batchedFrame_ = -1;  // the batches are brought up to date once a frame
  // Scratch kept from frame to frame.
  std::vector<const MeshRenderer*> opaque_, loose_;
  MeshShaders meshShaders_;
  long cameraPass_ = 0;  // counts DrawCamera calls
  ShaderProgram particleProgram_;
  ParticleUniforms pu_{};
  std::array<GpuMesh, PrimitiveMesh::SHAPE_COUNT> meshes_{};
  GLuint particleVao_ = 0, particleVbo_ = 0, spotTexture_ = 0;
  std::vector<float> particleVertices_;
  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool hasFrame_ = false;
  bool direct_ = false;  // drawing into the window's back buffer, with no offscreen target
};

}  // namespace velmora
