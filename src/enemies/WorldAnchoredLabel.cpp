#include "enemies/WorldAnchoredLabel.h"

#include "engine/content/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

void WorldAnchoredLabel::Describe(TypeBuilder<WorldAnchoredLabel>& t) {
  t.Field("anchor", &WorldAnchoredLabel::anchor);
}

void WorldAnchoredLabel::LateUpdate() {
  Transform* point = anchor ? anchor.get() : transform().parent();
  Camera* cam = Camera::main();
  if (!point || !cam) return;
  Vector3 screen = cam->WorldToScreenPoint(point->position());
  // Behind the camera the projection mirrors the point onto the screen; show nothing then.
  bool inFront = screen.z > cam->nearClipPlane;
  if (auto* graphic = GetComponent<Graphic>(); graphic && graphic->enabled() != inFront) graphic->SetEnabled(inFront);
  if (!inFront) return;
  if (auto* rect = GetComponent<RectTransform>()) rect->SetScreenPosition({screen.x, screen.y});
}

}  // namespace velmora
