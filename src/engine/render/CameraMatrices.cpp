/*
 * Builds the matrices that take world points into camera space and on to clip space, from a
 * camera's transform and lens fields.
 */
#include "engine/render/CameraMatrices.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderMath.h"

namespace velmora {

glm::mat4 ViewMatrix(const Camera& c) {
  const Transform& t = c.transform();
  return ViewMatrix(t.position(), t.rotation());
}

glm::mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
  // The rotation applies first and the translation second, so the camera turns in place.
  glm::mat4 camToWorld = glm::translate(glm::mat4(1), ToGlm(position)) * glm::mat4_cast(ToGlm(rotation));
  return glm::inverse(camToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& c) {
  // With near and far both 0, these give 0.0001 and 0.0001001, keeping the depth range from
  // collapsing to zero.
  float nearPlane = std::max(c.nearClipPlane, 1e-4f);
  float farPlane = std::max(c.farClipPlane, nearPlane * 1.001f);
  float fov = Mathf::Clamp(c.fieldOfView, 1e-3f, 179.0f);
  // Left-handed: camera space +z maps into the screen, as OpenGL's clip space expects.
  return glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, c.aspect(), nearPlane, farPlane);
}

}  // namespace velmora
