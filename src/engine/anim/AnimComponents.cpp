/*
 * Requesting Animator's type through TypeOf is what registers it.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"

namespace velmora {

void RegisterAnimComponents() { TypeOf<Animator>(); }

}  // namespace velmora
