#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace velmora {

// A directional light, like the sun: it shines along its object's forward axis on
// everything, wherever the light object stands. Up to MAX_LIGHTS light a frame.
class Light : public Component {
 public:
  static constexpr const char* kTypeName = "Light";
  static constexpr int MAX_LIGHTS = 4;

  Color color = Color::white();
  float intensity = 1;  // multiplies color

  void Awake() override;
  void OnDestroy() override;

  static void Describe(TypeBuilder<Light>& t);
};

}  // namespace velmora
