/*
 * Projects the anchor through the main camera each frame, hides the graphic unless the point lies
 * beyond the near plane, and otherwise clamps the projected position before moving the element.
 */
#include "enemies/WorldAnchoredLabel.h"

#include <algorithm>

#include "engine/content/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

void WorldAnchoredLabel::Describe(TypeBuilder<WorldAnchoredLabel>& t) {
  t.Field("anchor", &WorldAnchoredLabel::anchor);
  t.Field("viewportMin", &WorldAnchoredLabel::viewportMin);
  t.Field("viewportMax", &WorldAnchoredLabel::viewportMax);
}

void WorldAnchoredLabel::LateUpdate() {
  Transform* point = anchor ? anchor.get() : transform().parent();
  Camera* cam = Camera::main();
  // Without a point or a camera, the label keeps its last position and visibility.
  if (!point || !cam) return;
  Vector3 screen = cam->WorldToScreenPoint(point->position());
  // Behind the camera the projection mirrors the point onto the screen; show nothing then.
  bool inFront = screen.z > cam->nearClipPlane;
  if (auto* graphic = GetComponent<Graphic>(); graphic && graphic->enabled() != inFront) graphic->SetEnabled(inFront);
  if (!inFront) return;
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // The fractions become pixels: on a screen 1000 high, a viewportMax.y of 0.8 pulls a point at
  // 950 down to 800. Each minimum must not exceed its maximum, as std::clamp requires.
  Vector2 at{std::clamp(screen.x, viewportMin.x * w, viewportMax.x * w), std::clamp(screen.y, viewportMin.y * h, viewportMax.y * h)};
  if (auto* rect = GetComponent<RectTransform>()) rect->SetScreenPosition(at);
}

}  // namespace velmora
