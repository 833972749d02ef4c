#pragma once
#include <glm/glm.hpp>

#include "engine/render/Camera.h"

namespace velmora {

// World to camera space: the inverse of the camera's position and rotation (its scale is
// ignored). Camera space keeps the left-handed frame, looking along +z.
glm::mat4 ViewMatrix(const Camera& c);
// The same from the camera's world position and rotation.
glm::mat4 ViewMatrix(Vector3 position, Quaternion rotation);
// Camera space to OpenGL clip space for the current screen's aspect.
glm::mat4 ProjectionMatrix(const Camera& c);

}  // namespace velmora
