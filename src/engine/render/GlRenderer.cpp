/*
 * Draws frames with OpenGL: opaque meshes and static batches near to far, then see-through meshes
 * far to near, then particles as camera-facing quads. Init must succeed first; each frame then
 * runs BeginFrame, DrawCamera for each camera in drawing order, and Present, after which ReadFrame
 * can fetch the image. Work is saved by culling against the frustum and the fog, by building
 * batches once a frame, and by sending camera and light values once per program and camera pass.
 * The methods share GL state, so each one sets what it relies on and puts back the depth mask and
 * blending it changes.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Shaders.h"

namespace velmora {

namespace {

// The vertex packing, the stride and the attribute offsets must agree on these layouts: a mesh
// vertex takes 8 floats, with its normal at float 3 and its uv at float 6.
constexpr int kMeshFloats = 8;      // position 3, normal 3, uv 2
constexpr int kParticleFloats = 9;  // position 3, uv 2, colour 4

void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// Beyond the fog's end every surface comes out the fog colour, whatever its own colour,
// emission or transparency. Where the camera clears to that very colour, such a surface
// changes no pixel, so it need not be drawn: a long street then costs what its near end
// does. Infinity when that does not hold (no fog, another background, or a camera drawing
// over an earlier one's image).
float FogHidesBeyond(const Camera& camera, const SceneLighting& lighting) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  if (!lighting.fog) return INF;
  Color background;
  switch (camera.clearFlags) {
    case Camera::CLEAR_FLAGS::skybox: background = lighting.sky; break;
    case Camera::CLEAR_FLAGS::solidColor: background = camera.clearColor; break;
    case Camera::CLEAR_FLAGS::depthOnly: return INF;
  }
  const Color fog = lighting.fogColor;
  // The match must be exact, since even a slight difference would make distant surfaces pop out of
  // view. Alpha is left out because Clear writes 1 whatever the colour holds.
  if (background.r != fog.r || background.g != fog.g || background.b != fog.b) return INF;
  // The shader's full fog, with a margin for its rounding.
  const float full = std::max(lighting.fogEnd, lighting.fogStart + 0.0001f);
  // With fogEnd at 100 this gives 100.11.
  return full * 1.001f + 0.01f;
}

}  // namespace

GlRenderer::GlRenderer(Log& log) : log_(log), textures_(log), meshShaders_(log) {}

// A zero name means the object was never created, as after an Init that stopped early or in direct
// mode, which makes no framebuffer.
GlRenderer::~GlRenderer() {
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
  if (spotTexture_) glDeleteTextures(1, &spotTexture_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

bool GlRenderer::SoftwareRasteriser() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // The renderer string carries more than the driver's name, hence the substring search; a null
  // string counts as not software.
  return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}

// Sets direct_ before any frame begins, because BeginFrame, Present and ReadFrame all choose their
// framebuffer by it. On failure the objects made so far stay until the destructor.
bool GlRenderer::Init(std::string& error) {
  if (!meshShaders_.Init(error)) return false;
  direct_ = SoftwareRasteriser();
  if (!particleProgram_.Build("particle", Shaders::particleVertex, Shaders::particleFragment, error)) return false;
  const ShaderProgram& p = particleProgram_;
  pu_ = {p.Uniform("uViewProjection"), p.Uniform("uSpot"),     p.Uniform("uCameraPosition"),
         p.Uniform("uFog"),            p.Uniform("uFogStart"), p.Uniform("uFogEnd")};
  // Starts at 1, so entry 0 of meshes_ keeps zero names and no indices.
  for (int i = 1; i < PrimitiveMesh::SHAPE_COUNT; ++i) UploadMesh(static_cast<PrimitiveMesh::SHAPE>(i));

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this binding must
  // come before the pointers below. DrawParticles can then refill the same buffer without
  // describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = kParticleFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  MakeSpotTexture();

  // GL keeps an error flag until it is read, so this one check covers the setup calls above.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Interleaves the mesh's separate arrays into one vertex buffer. Normals and uvs are read by the
// position's index, so all three arrays must be equally long; 24 vertices become 192 floats.
void GlRenderer::UploadMesh(PrimitiveMesh::SHAPE shape) {
  const MeshData& data = PrimitiveMesh::Get(shape);
  std::vector<float> vertices;
  vertices.reserve(data.positions.size() * kMeshFloats);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const Vector3 p = data.positions[i], n = data.normals[i];
    const Vector2 uv = data.uvs[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  GpuMesh& m = meshes_[static_cast<size_t>(shape)];
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers its index buffer, so this must be bound while m.vao is; drawing
  // then needs no more than the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kMeshFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Unbinding first keeps a later index buffer binding from replacing the one this vertex array
  // holds.
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
}

void GlRenderer::MakeSpotTexture() {
  // A soft round spot: full in the middle, fading smoothly to nothing at the rim.
  const int size = 64;
  std::vector<uint8_t> texels(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at texel centres, mapped to -1..1: column 0 gives -0.984 and column 63 gives
      // 0.984, so the spot is symmetric.
      float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
      // Corner texels lie beyond the rim (r is about 1.39); clamped to 1 they come out as 0 rather
      // than following the curve past its end.
      float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      // Halfway out, r = 0.5 gives 1 - 0.25 * 2 = 0.5, stored as 128.
      float a = 1 - r * r * (3 - 2 * r);  // 1 - smoothstep(0, 1, r)
      texels[static_cast<size_t>(y * size + x)] = static_cast<uint8_t>(std::lround(a * 255));
    }
  glGenTextures(1, &spotTexture_);
  glBindTexture(GL_TEXTURE_2D, spotTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
  // The texture has a single level, and GL's default minifying filter expects mipmaps, without
  // which the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Creates the names once and afterwards just gives the renderbuffers new storage. Leaves the
// framebuffer bound.
void GlRenderer::ResizeTarget(int width, int height) {
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log_.Error("RenderService: the offscreen frame is incomplete at " + std::to_string(width) + "x" +
               std::to_string(height));
  // The size is recorded even when the target is incomplete, so the error is logged once per size
  // change and not on each frame.
  targetWidth_ = width;
  targetHeight_ = height;
  // New storage has undefined contents, so ReadFrame must refuse until the next Present.
  hasFrame_ = false;
}

void GlRenderer::BeginFrame(int width, int height) {
  // A minimised window can report a size of 0, which would leave the target without storage; it
  // gets one pixel instead.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (direct_) {
    targetWidth_ = width;
    targetHeight_ = height;
  } else if (width != targetWidth_ || height != targetHeight_) {
    ResizeTarget(width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : framebuffer_);
  glViewport(0, 0, targetWidth_, targetHeight_);
  drawCalls = 0;
  triangles = 0;
  // Makes batchedFrame_ out of date, so the first DrawCamera of the frame updates the batches.
  ++frame_;
}

void GlRenderer::Clear(Color c) {
  // glClear obeys the depth mask: with depth writes off, the old depth values would survive and
  // hide the new image.
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Clears, then sorts the renderers into see-through ones, which are always drawn singly, and
// opaque ones, which go through the batcher. Whatever passes the frustum and fog tests is drawn in
// three stages: solid, see-through, particles. The order matters, because the later stages test
// against the depth of the solid surfaces but write none of their own.
void GlRenderer::DrawCamera(const Camera& camera, const SceneLighting& lighting,
                            const std::vector<MeshRenderer*>& renderers, const std::vector<ParticleEffect*>& effects) {
  glViewport(0, 0, targetWidth_, targetHeight_);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case Camera::CLEAR_FLAGS::skybox: Clear(lighting.sky); break;
    case Camera::CLEAR_FLAGS::solidColor: Clear(camera.clearColor); break;
    // Keeps the colours of earlier cameras but drops their depth, so this camera's surfaces cover
    // that image however near the earlier ones were.
    case Camera::CLEAR_FLAGS::depthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
  }
  // Culling and shaders use the same matrix, so what is skipped matches what would fall off the
  // screen.
  const glm::mat4 viewProjection = ProjectionMatrix(camera) * ViewMatrix(camera);
  const Frustum frustum = FrustumFromMatrix(viewProjection);
  const Vector3 eye = camera.transform().position();
  const float fogHidesBeyond = FogHidesBeyond(camera, lighting);
  matrices_.NextFrame();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // DrawParticles leaves culling off, so it has to be turned on again for each camera.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  glActiveTexture(GL_TEXTURE0);
  // Outdates the stamp in every program, so each one gets this camera's values on its first use
  // below.
  ++cameraPass_;
  // The highlight's strength, the same for every light.
  constexpr float HIGHLIGHT = 0.2f;
  std::array<Vector3, Light::MAX_LIGHTS> toLight{}, highlight{};
  for (int i = 0; i < Light::MAX_LIGHTS; ++i) {
    // Turned round to point from the surface to the light: a light shining along (0, -1, 0) gives
    // (0, 1, 0).
    toLight[static_cast<size_t>(i)] = -lighting.lightDirections[static_cast<size_t>(i)];
    highlight[static_cast<size_t>(i)] = lighting.lightColors[static_cast<size_t>(i)] * HIGHLIGHT;
  }
  // One over the fog's length: a start of 20 and an end of 100 give 0.0125. The floor keeps it
  // finite when both are equal.
  const float fogScale = 1 / std::max(lighting.fogEnd - lighting.fogStart, 0.0001f);
  MeshShaders::Program* current = nullptr;
  // Switches to the program for this kind of surface, giving it this pass's camera, lights
  // and fog the first time it is used in the pass. Null if it could not be built.
  auto use = [&](bool unlit, bool textured) -> const MeshShaders::Uniforms* {
    MeshShaders::Program* p = meshShaders_.Get(!unlit, textured, lighting.fog, lighting.lightCount);
    if (!p) return nullptr;
    if (p != current) {
      p->program.Use();
      current = p;
    }
    // Uniform values stay with their program object, so coming back to a program later in the pass
    // needs no second upload.
    if (p->camera != cameraPass_) {
      p->camera = cameraPass_;
      const MeshShaders::Uniforms& u = p->u;
      glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
      glUniform1i(u.texture, 0);
      SetColor3(u.ambient, lighting.ambient);
      // Passing the address of the first x relies on each vector being three floats with no
      // padding, laid end to end in the array.
      glUniform3fv(u.toLight, Light::MAX_LIGHTS, &toLight[0].x);
      glUniform3fv(u.lightColor, Light::MAX_LIGHTS, &lighting.lightColors[0].x);
      glUniform3fv(u.highlightColor, Light::MAX_LIGHTS, &highlight[0].x);
      SetColor3(u.fogColor, lighting.fogColor);
      glUniform1f(u.fogStart, lighting.fogStart);
      glUniform1f(u.fogScale, fogScale);
    }
    return &p->u;
  };

  // Exactly one of renderer and batch is set, and model matters just for a renderer. The distance
  // runs to the nearest point of the box for solid items and to its centre for see-through ones.
  struct Item {
    const MeshRenderer* renderer;
    const StaticBatcher::Batch* batch;
    glm::mat4 model;
    float distance;
  };
  // What a single mesh and a batch share: the program for their surface, their placement
  // (`place` sets it), emission, texture and the draw.
  auto drawElements = [&](Color emission, bool unlit, const std::string& texturePath, GLuint vao, GLsizei indexCount,
                          auto&& place) {
    // Texture 0 stands for no texture, whether the path is empty or the cache returned 0, and it
    // selects the untextured program.
    GLuint texture = texturePath.empty() ? 0 : textures_.Get(texturePath);
    const MeshShaders::Uniforms* u = use(unlit, texture != 0);
    // Without a program the item is skipped, and neither counter moves.
    if (!u) return;
    place(*u);
    SetColor3(u->emission, emission);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    triangles += indexCount / 3;
  };
  auto draw = [&](const MeshRenderer& r, const glm::mat4& model) {
    const GpuMesh& mesh = meshes_[static_cast<size_t>(r.mesh)];
    drawElements(r.emission, r.unlit, r.texture, mesh.vao, mesh.indexCount, [&](const MeshShaders::Uniforms& u) {
      glm::mat3 linear(model);
      // A mirrored object (negative scale) turns its triangles over.
      glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
      // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
      // scale of (2, 1, 1) multiplies a normal's x by 0.5, where the model matrix would double it.
      glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4f(u.uvTransform, r.textureScale.x, r.textureScale.y, r.textureOffset.x, r.textureOffset.y);
      // UploadMesh enables arrays 0 to 2, so attribute 3 takes this constant for the whole draw.
      glVertexAttrib4f(3, r.color.r, r.color.g, r.color.b, r.color.a);  // the mesh has no colours of its own
    });
  };
  auto drawBatch = [&](const StaticBatcher::Batch& b) {
    drawElements(b.emission, b.unlit, b.texture, b.vao, b.indexCount, [&](const MeshShaders::Uniforms& u) {
      static const glm::mat4 identity(1);
      static const glm::mat3 identity3(1);
      // Set each time, because a mirrored mesh drawn just before may have left the opposite
      // winding.
      glFrontFace(GL_CW);
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(identity));
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
      glUniform4f(u.uvTransform, 1, 1, 0, 0);  // placed in the vertices
    });
  };

  std::vector<Item> blended;
  opaque_.clear();
  for (const MeshRenderer* r : renderers) {
    if (r->mesh == PrimitiveMesh::SHAPE::none) continue;
    // The threshold lets an alpha within rounding of 1 count as opaque, sparing it the sorting and
    // blending.
    if (r->color.a < 0.999f) {
      const glm::mat4 model = matrices_.Get(r->transform()).matrix;
      Bounds b = TransformBounds(model, PrimitiveMesh::Get(r->mesh).bounds);
      if (frustum.Intersects(b) && b.DistanceTo(eye) <= fogHidesBeyond)
        blended.push_back({r, nullptr, model, Vector3::Distance(b.center, eye)});
    } else {
      // Not culled here: the batches outlive this camera's pass, so the batcher must see the
      // opaque renderers that this camera can't.
      opaque_.push_back(r);
    }
  }
  // Scenery that stands still is drawn in batches, the rest one by one.
  if (batchedFrame_ != frame_) {
    batcher_.Update(opaque_, matrices_, loose_);
    batchedFrame_ = frame_;
  }
  std::vector<Item> solid;
  for (const MeshRenderer* r : loose_) {
    const glm::mat4 model = matrices_.Get(r->transform()).matrix;
    Bounds b = TransformBounds(model, PrimitiveMesh::Get(r->mesh).bounds);
    if (frustum.Intersects(b) && b.DistanceTo(eye) <= fogHidesBeyond) solid.push_back({r, nullptr, model, b.DistanceTo(eye)});
  }
  // A batch is kept or dropped whole by its joint box; its vertices are already in world space,
  // hence the identity matrix.
  for (const StaticBatcher::Batch* batch : batcher_.batches())
    if (frustum.Intersects(batch->bounds) && batch->bounds.DistanceTo(eye) <= fogHidesBeyond)
      solid.push_back({nullptr, batch, glm::mat4(1), batch->bounds.DistanceTo(eye)});
  // Near to far: what is hidden behind a near wall fails the depth test before it is shaded.
  std::stable_sort(solid.begin(), solid.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  for (const Item& it : solid) {
    if (it.batch) drawBatch(*it.batch);
    else draw(*it.renderer, it.model);
  }
  if (!blended.empty()) {
    // See-through surfaces last, farthest first, over what is already there.
    std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing stays on, so solid walls still hide these surfaces, but they write no depth
    // that could cut out others or the particles drawn after them.
    glDepthMask(GL_FALSE);
    for (const Item& it : blended) draw(*it.renderer, it.model);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CW);
  glBindVertexArray(0);
  DrawParticles(camera, lighting, glm::value_ptr(viewProjection), effects);
}

// Turns each particle into a quad facing the camera and draws all additive ones in one call and
// all blended ones in another. It relies on the depth test and depth buffer that DrawCamera leaves
// behind, so solid surfaces hide particles.
void GlRenderer::DrawParticles(const Camera& camera, const SceneLighting& lighting, const float* viewProjection,
                               const std::vector<ParticleEffect*>& effects) {
  struct Sprite {
    const ParticleEffect::Particle* p;
    const ParticleEffect* effect;
    float distance;
  };
  std::vector<Sprite> additive, blended;
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  // Distance is measured along the camera's forward axis, which orders quads that all lie parallel
  // to the screen.
  for (const ParticleEffect* e : effects)
    for (const ParticleEffect::Particle& p : e->particles)
      (e->additive ? additive : blended).push_back({&p, e, Vector3::Dot(p.position - eye, forward)});
  if (additive.empty() && blended.empty()) return;
  // Additive sprites need no sorting, since a sum comes out the same in any order.
  std::stable_sort(blended.begin(), blended.end(), [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });

  const Vector3 right = camera.transform().right(), up = camera.transform().up();
  auto build = [&](const std::vector<Sprite>& sprites) {
    particleVertices_.clear();
    for (const Sprite& s : sprites) {
      const ParticleEffect::Particle& p = *s.p;
      // Age runs from 0 to 1 over the lifetime, and a lifetime of 0 counts as ended rather than
      // dividing by zero. At age 0.5 of 2, t is 0.25: a size going from 1 to 3 is 1.5, so half is
      // 0.75, and a quarter of the alpha is gone.
      float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1;
      float half = 0.5f * (s.effect->startSize + (s.effect->endSize - s.effect->startSize) * t);
      Color c = s.effect->color;
      float alpha = c.a * (1 - t);
      Vector3 corners[4] = {p.position - right * half - up * half, p.position + right * half - up * half,
                            p.position + right * half + up * half, p.position - right * half + up * half};
      const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Two triangles sharing the diagonal from corner 0 to corner 2, so a sprite takes 6
      // vertices, or 54 floats.
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const Vector3 v = corners[k];
        particleVertices_.insert(particleVertices_.end(), {v.x, v.y, v.z, uvs[k][0], uvs[k][1], c.r, c.g, c.b, alpha});
      }
    }
    // The vertex array does not restore this binding, so it is made explicitly. glBufferData gives
    // the buffer fresh storage, so the second call in a frame leaves the first draw's data intact.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / kParticleFloats));
    ++drawCalls;
    // 100 sprites hold 5400 floats, which make 600 vertices and 200 triangles.
    triangles += static_cast<long>(particleVertices_.size() / kParticleFloats / 3);
  };

  particleProgram_.Use();
  glUniformMatrix4fv(pu_.viewProjection, 1, GL_FALSE, viewProjection);
  glUniform1i(pu_.spot, 0);
  glUniform3f(pu_.cameraPosition, eye.x, eye.y, eye.z);
  glUniform1i(pu_.fog, lighting.fog ? 1 : 0);
  glUniform1f(pu_.fogStart, lighting.fogStart);
  glUniform1f(pu_.fogEnd, lighting.fogEnd);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spotTexture_);
  glBindVertexArray(particleVao_);
  // The corners run counter-clockwise as seen by the camera, while the front face is clockwise, so
  // culling would remove every sprite.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  if (!additive.empty()) {
    // Adds the sprite's colour, scaled by its alpha, to what is there, so it can brighten but
    // never darken.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    build(additive);
  }
  if (!blended.empty()) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    build(blended);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Marks the frame as readable, then scales it to the window if the sizes differ. Leaves the
// window's framebuffer bound.
void GlRenderer::Present(int windowWidth, int windowHeight) {
  hasFrame_ = true;
  if (direct_) return;  // already there
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads from wherever the frame was drawn, so in direct mode it depends on the back buffer still
// holding the image.
bool GlRenderer::ReadFrame(ImageRgba& out) {
  if (!hasFrame_) return false;
  out.width = targetWidth_;
  out.height = targetHeight_;
  const size_t row = static_cast<size_t>(targetWidth_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(targetHeight_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, direct_ ? 0 : framebuffer_);
  if (direct_) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.pixels.resize(bottomUp.size());
  // GL's first row is the bottom one, so the rows are copied in reverse: at height 1080, output
  // row 0 comes from row 1079.
  for (int y = 0; y < targetHeight_; ++y)
    std::copy_n(&bottomUp[static_cast<size_t>(targetHeight_ - 1 - y) * row], row, &out.pixels[static_cast<size_t>(y) * row]);
  // Blending changes the target's alpha as well: a fragment of alpha 0.5 over 1 leaves 0.75, which
  // would make the saved image partly see-through.
  for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
  return true;
}

}  // namespace velmora
