#include "frontend/UVDisplacement.h"

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace velmora {

void UVDisplacement::Update() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  // A function of the clock, not a sum of steps: no drift, and a pause freezes it.
  float t = static_cast<float>(gameObject->engine().time.time);
  renderer->textureOffset = {t * ScrollX, t * ScrollY};
}

void UVDisplacement::Describe(TypeBuilder<UVDisplacement>& t) {
  t.Field("ScrollX", &UVDisplacement::ScrollX);
  t.Field("ScrollY", &UVDisplacement::ScrollY);
}

}  // namespace velmora
