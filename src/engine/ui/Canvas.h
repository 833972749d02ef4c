#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"
#include "engine/math/Vector2.h"

namespace velmora {

class Engine;

// The root of a screen-space UI. It lays its children out on a virtual screen of
// referenceResolution and scales that to the real screen like a phone UI: the scale is
// the geometric blend of width ratio and height ratio, weighted by matchWidthOrHeight
// (0 follows the width, 1 the height, 0.5 both equally).
class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";

  Vector2 referenceResolution{1920, 1080};  // pixels the layout is designed for
  float matchWidthOrHeight = 0.5f;          // 0 width .. 1 height
  int sortingOrder = 0;                     // higher draws later, on top, and is hit first

  void Awake() override;
  void OnDestroy() override;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The screen's size in canvas units.
  Vector2 size() const;
  // True when no Canvas sits above this one (a nested canvas is laid out as a plain child).
  bool isRootCanvas() const;

  // The enabled root canvases on active objects of engine `e`, lowest sortingOrder first
  // (equal orders in the order they woke).
  static std::vector<Canvas*> RootCanvases(const Engine& e);

  static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace velmora
