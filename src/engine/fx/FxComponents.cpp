/*
 * Registers the camera shaker's type by calling TypeOf on it.
 */
#include "engine/fx/FxComponents.h"

#include "engine/fx/CameraShaker.h"

namespace velmora {

void RegisterFxComponents() { TypeOf<CameraShaker>(); }

}  // namespace velmora
