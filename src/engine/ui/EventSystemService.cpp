/*
 * Turns touches and the mouse into enter, exit, down, up, click and drag callbacks on UI objects.
 * PollInput feeds each pointer to Process, which finds the graphic under it with Raycast, climbs
 * to the handling object with HandlerFor, and then calls Hover and Release as the press requires.
 * What a pointer is over and what it pressed is remembered in pointers_ between frames, through
 * Refs because handlers may destroy objects. Pointers no longer reported are closed and dropped,
 * and then the focus navigator takes its step. Install also hooks up canvas and focus painting
 * when the engine is windowed.
 */
#include "engine/ui/EventSystemService.h"

#include "engine/ui/FocusNavigator.h"

#include "engine/platform/PlatformOverlay.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace velmora {

namespace {

constexpr int kMousePointer = -1;

// The type's callback mask decides whether a component takes pointer events. Disabled components
// do not count, so HandlerFor climbs past an object whose handlers are all switched off.
bool HandlesPointer(const Component& c) {
  return c.type && (c.type->callbacks & kPointer) && c.isActiveAndEnabled();
}

// Children are drawn over their parent and later siblings over earlier ones, so the
// search runs in the reverse of drawing order.
GameObject* RaycastNode(GameObject& go, const UiFrame& frame, Vector2 p) {
  if (!go.activeInHierarchy() || go.destroyed()) return nullptr;
  // Children are tried before this object's own frame is tested, so a child that sticks out of its
  // parent's rectangle can still be hit.
  const auto& kids = go.transform.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    GameObject& child = *(*it)->gameObject;
    if (!child.activeInHierarchy()) continue;
    if (GameObject* hit = RaycastNode(child, UiLayout::ChildFrame(frame, child), p)) return hit;
  }
  for (auto& c : go.components())
    if (auto* g = GameObject::ComponentCast<Graphic>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
      if (frame.Contains(p)) return &go;
  return nullptr;
}

}  // namespace

EventSystemService* EventSystemService::Install(Engine& e) {
  // A repeated Install returns here, which keeps the overlay painters from being added twice.
  if (auto* existing = e.GetService<EventSystemService>()) return existing;
  InputService::Install(e);  // input must run first in the frame
  auto* service = e.AddService<EventSystemService>();
  if (!e.options.headless) {
    if (auto* render = e.GetService<RenderService>()) {
      service->painter_ = std::make_unique<CanvasPainter>(e);
      // The painter callbacks hold raw pointers to objects the service owns, so they may run only
      // while the service is alive.
      CanvasPainter* painter = service->painter_.get();
      render->AddOverlayPainter(CanvasPainter::kOverlayOrder, [painter] { painter->Paint(); });
      FocusNavigator* focus = service->focus_.get();
      render->AddOverlayPainter(FocusNavigator::kPaintOrder, [focus] { focus->Paint(); });
    } else {
      e.log.Warning("EventSystemService: no render service, so canvases are not drawn");
    }
  }
  return service;
}

EventSystemService::EventSystemService(Engine& e) : EngineService(e), focus_(std::make_unique<FocusNavigator>(e)) {}
// Defined here because unique_ptr needs the complete CanvasPainter and FocusNavigator types to
// delete them, and the header only declares them.
EventSystemService::~EventSystemService() = default;

GameObject* EventSystemService::Raycast(Vector2 p) const {
  auto canvases = Canvas::RootCanvases(engine);
  // RootCanvases is sorted lowest first, so walking it backwards tests the topmost canvas first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (GameObject* hit = RaycastNode(*(*it)->gameObject, UiLayout::RootFrame(**it), p)) return hit;
  return nullptr;
}

GameObject* EventSystemService::HandlerFor(GameObject* hit) {
  // With a label inside a button, the hit is the label and the climb finds the button.
  for (GameObject* go = hit; go; go = go->transform.parent() ? go->transform.parent()->gameObject : nullptr)
    for (auto& c : go->components())
      if (HandlesPointer(*c)) return go;
  return nullptr;
}

bool EventSystemService::IsPointerOverUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // This looks at the hit graphic, not at a handler, so a plain panel that handles no events still
  // counts as UI.
  return it != pointers_.end() && it->second.data.hitObject != nullptr;
}

const PointerEventData* EventSystemService::PointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystemService::Dispatch(GameObject* target, PointerState& st,
                                  void (*call)(Component&, const PointerEventData&)) {
  if (!target || !target->activeInHierarchy() || target->destroyed()) return;
  // Filled in just before the copy, so handlers see the press and hover objects as they stand at
  // this call.
  st.data.pointerPress = st.press.get();
  st.data.pointerEnter = st.entered.get();
  PointerEventData snapshot = st.data;  // handlers may change the pointer's state
  const auto& comps = target->components();
  // Indexed, with the size read on each turn, because a handler may add components and so
  // invalidate iterators.
  for (size_t i = 0; i < comps.size(); ++i)
    if (HandlesPointer(*comps[i])) call(*comps[i], snapshot);
}

void EventSystemService::Hover(PointerState& st, GameObject* target) {
  GameObject* old = st.entered.get();
  if (old == target) return;
  // Cleared before the exit call and set before the enter call, so an exit handler sees no
  // pointerEnter and an enter handler sees its own object.
  st.entered = nullptr;
  Dispatch(old, st, [](Component& c, const PointerEventData& e) { c.OnPointerExit(e); });
  st.entered = target;
  Dispatch(target, st, [](Component& c, const PointerEventData& e) { c.OnPointerEnter(e); });
}

void EventSystemService::Release(PointerState& st, GameObject* target, bool canceled) {
  // The press is cleared only after both callbacks, so up and click handlers can still read
  // pointerPress. If the up handler deactivates the object, Dispatch drops the click.
  GameObject* pressed = st.press.get();
  Dispatch(pressed, st, [](Component& c, const PointerEventData& e) { c.OnPointerUp(e); });
  if (!canceled && pressed && target == pressed)
    Dispatch(pressed, st, [](Component& c, const PointerEventData& e) { c.OnPointerClick(e); });
  st.pressed = false;
  st.press = nullptr;
  st.data.pointerPress = nullptr;
  st.data.dragging = false;
}

void EventSystemService::Process(PointerState& st, Vector2 position, bool began, bool ended, bool canceled) {
  // The delta needs the old position, so it is taken before the position is overwritten.
  st.data.delta = position - st.data.position;
  st.data.position = position;
  st.data.hitObject = Raycast(position);
  GameObject* target = HandlerFor(st.data.hitObject);

  if (began) {
    // A new press starts with no movement, even if the pointer jumped to get here.
    st.data.delta = Vector2::zero();
    Hover(st, target);
    st.pressed = true;
    st.press = target;
    st.data.pressPosition = position;
    st.data.dragging = false;
    Dispatch(target, st, [](Component& c, const PointerEventData& e) { c.OnPointerDown(e); });
  } else {
    // A finger whose press is over hovers nothing, while the mouse hovers whether pressed or not.
    if (!st.isTouch || st.pressed) Hover(st, target);
    if (st.pressed && (st.data.delta.x != 0 || st.data.delta.y != 0)) {
      // The slightest movement counts as dragging, yet a click still follows if the release is
      // over the object that was pressed.
      st.data.dragging = true;
      // Drags go to the object that took the press, not to the one under the pointer, so a slider
      // keeps following a finger that has slid off it.
      if (GameObject* pressed = st.press.get(); pressed && pressed->activeInHierarchy()) {
        PointerEventData snapshot = st.data;
        const auto& comps = pressed->components();
        for (size_t i = 0; i < comps.size(); ++i)
          if (auto* d = dynamic_cast<DragHandler*>(comps[i].get()); d && comps[i]->isActiveAndEnabled())
            d->OnDrag(snapshot);
      }
    }
  }
  // Comes after the drag step, so movement in the final frame reaches OnDrag before OnPointerUp.
  if ((ended || canceled) && st.pressed) Release(st, target, canceled);
  if (st.isTouch && (ended || canceled)) Hover(st, nullptr);
}

void EventSystemService::PollInput() {
  // While an advert or a games-service screen covers the game, taps belong to that screen:
  // presses under way are cancelled and nothing new reaches the game's interface.
  if (PlatformOverlay::CoversScreen(engine)) {
    for (auto& [id, st] : pointers_) {
      // With no target and canceled set, the pressed object gets its up event but no click.
      if (st.pressed) Release(st, nullptr, true);
      Hover(st, nullptr);
    }
    pointers_.clear();
    // Returning here also skips the focus step, so keys and gamepad do not move through the
    // controls while covered.
    return;
  }
  std::vector<int> seen;
  for (const Touch& t : Input::touches()) {
    auto [it, fresh] = pointers_.try_emplace(t.fingerId);
    PointerState& st = it->second;
    if (fresh) {
      st.data.pointerId = t.fingerId;
      // Starts at the touch's own position, so the first delta is zero rather than the distance
      // from the origin.
      st.data.position = t.position;
      st.isTouch = true;
    }
    bool ended = t.phase == TouchPhase::Ended, canceled = t.phase == TouchPhase::Canceled;
    Process(st, t.position, t.phase == TouchPhase::Began, ended, canceled);
    seen.push_back(t.fingerId);  // an ended finger's state stays readable for this frame
  }
  if (Input::mousePresent()) {
    auto [it, fresh] = pointers_.try_emplace(kMousePointer);
    PointerState& st = it->second;
    Vector3 m = Input::mousePosition();
    if (fresh) {
      st.data.pointerId = kMousePointer;
      st.data.position = {m.x, m.y};
    }
    bool down = Input::GetMouseButtonDown(0) && !st.pressed;
    bool up = Input::GetMouseButtonUp(0) && st.pressed;
    Process(st, {m.x, m.y}, down, up, false);
    seen.push_back(kMousePointer);
  }
  // Fingers that are gone (ended last frame, or input was reset) leave no state behind.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool keep = false;
    for (int id : seen) keep |= id == it->first;
    if (!keep) {
      // Still pressed here means the pointer vanished without an end being processed, so the press
      // is closed as canceled. A finger that ended normally was released in the frame before.
      if (it->second.pressed) Release(it->second, nullptr, true);
      Hover(it->second, nullptr);
      // erase returns the next iterator, so only the other branch advances.
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  focus_->Step();
}

}  // namespace velmora
