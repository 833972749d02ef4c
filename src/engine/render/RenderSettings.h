#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace velmora {

// The look of one scene: ambient light, sky and distance fog. One per scene; the first
// active one counts, and a scene without one gets these defaults.
class RenderSettings : public Component {
 public:
  static constexpr const char* kTypeName = "RenderSettings";

  Color ambientColor{0.35f, 0.35f, 0.4f, 1};  // light that reaches every surface
  Color skyColor{0.45f, 0.6f, 0.8f, 1};       // what cameras clearing to the sky show
  bool fog = false;
  Color fogColor{0.5f, 0.55f, 0.6f, 1};
  float fogStart = 10;  // world units from the camera where fog begins
  float fogEnd = 60;    // world units from the camera where fog hides everything

  void Awake() override;
  void OnDestroy() override;

  // The scene's settings, or null where the scene has none.
  static const RenderSettings* Current();

  static void Describe(TypeBuilder<RenderSettings>& t);
};

}  // namespace velmora
