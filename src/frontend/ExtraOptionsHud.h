#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Canvas;
class Image;
class RectTransform;

// On the level HUD: applies the extra options on the level's first frame. Inverted look turns
// a drag up into a look down; reduced shake and flashes scales every camera shake down and
// swaps the red full-screen hit flash for a thin border that pulses the same way; the larger
// interface draws the HUD bigger and the crosshair bigger still. With none saved, nothing is
// touched.
class ExtraOptionsHud : public Component {
 public:
  static constexpr const char* kTypeName = "ExtraOptionsHud";

  static constexpr float kReducedShake = 0.3f;       // of every shake's magnitude
  static constexpr float kLargeInterface = 1.2f;     // the whole HUD
  static constexpr float kLargeCrosshair = 1.5f;     // the crosshair, on top of the HUD's scale

  Ref<RectTransform> crosshair;
  Ref<Image> damageFlash;  // the image HealthController flashes on a hit

  void Start() override;

  static void Describe(TypeBuilder<ExtraOptionsHud>& t);
};

}  // namespace velmora
