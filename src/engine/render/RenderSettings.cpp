/*
 * Registers scene settings while they are awake, so that Current can find them without a search,
 * and lists their fields by name for the type builder.
 */
#include "engine/render/RenderSettings.h"

#include "engine/content/FieldTraits.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
  t.Field("ambientColor", &RenderSettings::ambientColor)
      .Field("skyColor", &RenderSettings::skyColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd);
}

void RenderSettings::Awake() { RenderRegistry<RenderSettings>::Add(this); }
void RenderSettings::OnDestroy() { RenderRegistry<RenderSettings>::Remove(this); }

// The registry keeps waking order, so among several active settings the one that woke first wins.
// Null also covers having no current engine.
const RenderSettings* RenderSettings::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  auto all = RenderRegistry<RenderSettings>::Active(Engine::Current());
  return all.empty() ? nullptr : all.front();
}

}  // namespace velmora
