/*
 * Schedules the removal once, on the first frame, so changing lifespan later has no effect.
 */
#include "enemies/DestroyAfterSeconds.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void DestroyAfterSeconds::Describe(TypeBuilder<DestroyAfterSeconds>& t) {
  t.Field("lifespan", &DestroyAfterSeconds::lifespan);
}

void DestroyAfterSeconds::Start() { gameObject->engine().Destroy(gameObject, lifespan); }

}  // namespace velmora
