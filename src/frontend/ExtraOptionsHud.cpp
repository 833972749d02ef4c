/*
 * Reads three saved switches once, in Start, and pushes their effects into other objects: the look
 * controllers and camera shakers the engine finds, and the HUD's own flash image, canvas and
 * crosshair. Nothing is read again or undone here, so a switch changed later shows only when a HUD
 * next starts.
 */
#include "frontend/ExtraOptionsHud.h"

#include "engine/fx/CameraShaker.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/VirtualInputController.h"
#include "save/SaveKeys.h"
#include "save/SavedDataManager.h"

namespace velmora {

void ExtraOptionsHud::Describe(TypeBuilder<ExtraOptionsHud>& t) {
  t.Field("crosshair", &ExtraOptionsHud::crosshair);
  t.Field("damageFlash", &ExtraOptionsHud::damageFlash);
}

void ExtraOptionsHud::Start() {
  Engine& e = gameObject->engine();
  Store& store = GameStore(e);
  if (store.LoadBool(SaveKeys::InvertLook, false))
    for (VirtualInputController* look : e.FindObjectsOfType<VirtualInputController>()) look->invertLook = true;
  if (store.LoadBool(SaveKeys::ReducedShakeAndFlashes, false)) {
    for (CameraShaker* shaker : e.FindObjectsOfType<CameraShaker>()) shaker->magnitudeScale = kReducedShake;
    if (Image* flash = damageFlash.get()) flash->sprite = Sprite::Load("UI/damage_border");
  }
  if (store.LoadBool(SaveKeys::LargeInterface, false)) {
    // Dividing by 1.2 enlarges the HUD: a reference width of 1920 becomes 1600, so each unit
    // covers more of the screen.
    if (auto* canvas = GetComponent<Canvas>()) canvas->referenceResolution = canvas->referenceResolution * (1 / kLargeInterface);
    // Both scales multiply, so the crosshair ends up 1.2 * 1.5 = 1.8 times its usual size.
    if (RectTransform* r = crosshair.get()) r->sizeDelta = r->sizeDelta * kLargeCrosshair;
  }
}

}  // namespace velmora
