#pragma once
#include <map>
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace velmora {

class CanvasPainter;
class Component;
class FocusNavigator;
class GameObject;

// The UI's pointer events. Each frame, right after the input step, every touch (pointer id
// = fingerId) and the mouse (pointer id -1, left button) is hit-tested against the raycast
// graphics of the active canvases, topmost first, and the object that handles pointer
// events at or above the hit graphic gets, in this order:
//   OnPointerEnter / OnPointerExit  as the pointer comes over it and leaves it (a finger is
//                                   over things only while it touches; the mouse always),
//   OnPointerDown                   when the press begins over it,
//   OnPointerUp                     on the object that took the press, when it ends,
//   OnPointerClick                  after that, if the release is over that same object.
// Components of the object that took the press and mix in DragHandler get OnDrag in each
// frame the pointer moves while pressed. A canceled touch sends no click.
class EventSystemService : public EngineService {
 public:
  // Installs input (if it is not there yet) and the event system; windowed, also the
  // painter that draws every canvas through the render service.
  static EventSystemService* Install(Engine& e);

  explicit EventSystemService(Engine& e);
  ~EventSystemService() override;
  void PollInput() override;

  // The object of the topmost enabled raycast-target graphic under a screen point, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  // The object that takes pointer events for a hit: the nearest one at or above it with an
  // enabled component that handles pointer events; null when none does.
  static GameObject* HandlerFor(GameObject* hit);
  // True while pointer `pointerId` is over a raycast graphic (a press there is the UI's).
  bool IsPointerOverUI(int pointerId) const;
  // The state of a pointer that is known this frame, or null.
  const PointerEventData* PointerData(int pointerId) const;
  // The keys' and gamepad's walk through the controls (see FocusNavigator).
  FocusNavigator& focus() { return *focus_; }

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> entered;  // the handler the pointer is over
    Ref<GameObject> press;    // the handler that took the press
    bool pressed = false;
    bool isTouch = false;
  };
  void Process(PointerState& st, Vector2 position, bool began, bool ended, bool canceled);
  void Hover(PointerState& st, GameObject* target);
  void Release(PointerState& st, GameObject* target, bool canceled);
  void Dispatch(GameObject* target, PointerState& st, void (*call)(Component&, const PointerEventData&));

  std::map<int, PointerState> pointers_;
  std::unique_ptr<CanvasPainter> painter_;
  std::unique_ptr<FocusNavigator> focus_;
};

}  // namespace velmora
