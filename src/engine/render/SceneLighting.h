#pragma once
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"

namespace velmora {

class Engine;

// What lights a frame: the scene's RenderSettings (or defaults) and its lights.
struct SceneLighting {
  Color ambient;
  Color sky;
  bool fog = false;
  Color fogColor;
  float fogStart = 0;
  float fogEnd = 0;
  int lightCount = 0;
  std::array<Vector3, Light::MAX_LIGHTS> lightDirections{};  // unit, the way light travels
  std::array<Vector3, Light::MAX_LIGHTS> lightColors{};      // colour times intensity

  static SceneLighting Gather(const Engine& e);
};

}  // namespace velmora
