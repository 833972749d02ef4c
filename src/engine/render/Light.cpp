/*
 * Keeps each light in the shared registry from Awake until OnDestroy, and names the fields that
 * content can set on it.
 */
#include "engine/render/Light.h"

#include "engine/content/FieldTraits.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderRegistry.h"

namespace velmora {

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color).Field("intensity", &Light::intensity);
  AddEnabledField(t);
}

void Light::Awake() { RenderRegistry<Light>::Add(this); }
void Light::OnDestroy() { RenderRegistry<Light>::Remove(this); }

}  // namespace velmora
