#include "player/TargetController.h"

#include "engine/content/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

void TargetController::Describe(TypeBuilder<TargetController>& t) { t.Field("target", &TargetController::target); }

void TargetController::Start() {
  image = GetComponent<Image>();
  if (!target && image) image->SetEnabled(false);
}

void TargetController::Update() {
  if (!target || !target->gameObject->activeInHierarchy()) {
    if (image && image->enabled()) image->SetEnabled(false);
    return;
  }
  if (image && !image->enabled()) image->SetEnabled(true);
  Camera* cam = Camera::main();
  if (!cam) return;
  Vector3 screen = cam->WorldToScreenPoint(target->position());
  // A UI marker is placed by its rectangle; a plain object takes the screen point as it is.
  if (auto* rect = GetComponent<RectTransform>()) rect->SetScreenPosition({screen.x, screen.y});
  else transform().SetPosition(screen);
}

}  // namespace velmora
