/*
 * Turns the object in proportion to frame time: 0.02 s gives 0.3 degrees.
 */
#include "frontend/JustRotate.h"

#include "engine/core/Engine.h"

namespace velmora {

void JustRotate::Update() {
  transform().Rotate(Vector3::forward(), DEGREES_PER_SECOND * gameObject->engine().time.deltaTime);
}

}  // namespace velmora
