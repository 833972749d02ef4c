/*
 * Runs TypeOf for each render component for its side effect of registering the type; a new
 * component needs its own line here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

namespace velmora {

void RegisterRenderComponents() {
  TypeOf<Camera>();
  TypeOf<MeshRenderer>();
  TypeOf<Light>();
  TypeOf<RenderSettings>();
  TypeOf<ParticleEffect>();
}

}  // namespace velmora
