/*
 * Gives the UI tests a running engine with a canvas, helpers to build elements on it, and
 * components that write down what they receive. A test builds elements, queues input with
 * ScriptedInput, calls Frame to let the engine handle it, and then reads a Recorder or
 * PointerProbe. The screen size is static state shared by the whole process, so the fixture saves
 * it at the start and restores it at the end.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace velmora::test {

// Receives what bindings send.
struct Recorder : Component {
  static constexpr const char* kTypeName = "Recorder";
  int clicks = 0;
  std::vector<bool> flags;
  std::vector<float> levels;
  std::vector<int> picks;
  void Clicked() { ++clicks; }
  void SetFlag(bool b) { flags.push_back(b); }
  void SetLevel(float f) { levels.push_back(f); }
  void Pick(int i) { picks.push_back(i); }
  // Bindings reach these methods by the strings given here, as in AddCall(receiverObject,
  // "SetFlag"), so a renamed string has to change in the tests too.
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Operation("Clicked", &Recorder::Clicked);
    t.Operation("SetFlag", &Recorder::SetFlag);
    t.Operation("SetLevel", &Recorder::SetLevel);
    t.Operation("Pick", &Recorder::Pick);
  }
};

// Writes down the pointer events its object gets, as "down:0", "enter:-1", ...
struct PointerProbe : Component {
  std::vector<std::string> events;
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void Note(const char* what, const PointerEventData& e) { events.push_back(std::string(what) + ":" + std::to_string(e.pointerId)); }
  // Hands over the log and leaves it empty, so each call returns just the events since the one
  // before.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// A headless engine with the event system and one 1920x1080 canvas on a screen of that size.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    // Comes before the first UI component is added, which is the Canvas below.
    RegisterUiComponents();
    // Has to happen before SetScreen overwrites the size.
    savedW = Screen::width;
    savedH = Screen::height;
    SetScreen(1920, 1080);
    events = EventSystemService::Install(engine);
    canvasObject = engine.CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  ~UiFixture() override {
    Screen::width = savedW;
    Screen::height = savedH;
  }
  static void SetScreen(int w, int h) {
    Screen::width = w;
    Screen::height = h;
  }

  // A child element with a RectTransform (centre anchors and pivot unless told otherwise).
  GameObject* Element(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                      Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                      Vector2 pivot = {0.5f, 0.5f}) {
    // Without a parent the element goes directly on the canvas. New elements come last among their
    // siblings, and later siblings lie on top.
    GameObject* go = engine.CreateGameObject(name, &(parent ? parent : canvasObject)->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
  }
  // An image-backed button at a canvas position, clicking "Clicked" on `receiver`.
  Button* MakeButton(const std::string& name, Vector2 position, Vector2 size, GameObject* receiver) {
    GameObject* go = Element(name, nullptr, position, size);
    auto* img = go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = img;
    // With a null receiver the button is built without a binding.
    if (receiver) b->onClick.AddCall(receiver, "Clicked");
    return b;
  }
  // The screen point of the centre of an element.
  static Vector2 CentreOf(GameObject* go) { return go->GetComponent<RectTransform>()->GetScreenRect().center(); }

  // Each tick advances the engine by 1/30 second, so 30 frames make one second of its time.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1 / 30.f);
  }

  Engine engine;
  // Plain pointers to things obtained from the engine; the fixture does not delete them.
  EventSystemService* events = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  int savedW = 0, savedH = 0;
};

}  // namespace velmora::test
