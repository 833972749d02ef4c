/*
 * Copies the active settings and lights into one plain struct, so drawing need not look them up
 * again.
 */
#include "engine/render/SceneLighting.h"

#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace velmora {

SceneLighting SceneLighting::Gather(const Engine& e) {
  // Built once and never woken, so it does not enter the registry itself.
  static const RenderSettings defaults;
  auto settingsList = RenderRegistry<RenderSettings>::Active(e);
  const RenderSettings& s = settingsList.empty() ? defaults : *settingsList.front();
  SceneLighting out;
  out.ambient = s.ambientColor;
  out.sky = s.skyColor;
  out.fog = s.fog;
  out.fogColor = s.fogColor;
  out.fogStart = s.fogStart;
  out.fogEnd = s.fogEnd;
  for (Light* l : RenderRegistry<Light>::Active(e)) {
    // Lights past the limit are dropped in waking order, which keeps the index inside both arrays.
    if (out.lightCount == Light::MAX_LIGHTS) break;
    size_t i = static_cast<size_t>(out.lightCount++);
    out.lightDirections[i] = l->transform().forward().normalized();
    out.lightColors[i] = Vector3{l->color.r, l->color.g, l->color.b} * l->intensity;
  }
  return out;
}

}  // namespace velmora
