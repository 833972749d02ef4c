/*
 * Works out how canvas units map to screen pixels and which canvases are roots. Awake and
 * OnDestroy keep the registry that RootCanvases filters and sorts; drawing walks that list
 * forwards and hit testing walks it backwards.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiDescribe.h"

namespace velmora {

void Canvas::Awake() { RenderRegistry<Canvas>::Add(this); }
void Canvas::OnDestroy() { RenderRegistry<Canvas>::Remove(this); }

float Canvas::scaleFactor() const {
  // An unset size gives scale 1, which avoids a division by zero and the logarithm of zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
    return 1;
  // Blending logarithms makes doubling and halving cancel out. With a 1920x1080 reference, a
  // 960x1080 screen and match 0.5, logW is -1 and logH is 0, so the scale is 2^-0.5, about 0.71.
  float logW = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& e) {
  std::vector<Canvas*> out;
  for (Canvas* c : RenderRegistry<Canvas>::Active(e))
    if (c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  DescribeEnabledField(t);
}

}  // namespace velmora
