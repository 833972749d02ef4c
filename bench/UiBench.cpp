// Costs of the UI's input step: hit testing and pointer dispatch over a full menu and HUD.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace velmora;

namespace {
// A canvas of `panels` panels, each with 10 buttons that carry an icon and a label.
GameObject* BuildMenu(Engine& e, int panels) {
  GameObject* canvas = e.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int p = 0; p < panels; ++p) {
    GameObject* panel = e.CreateGameObject("Panel", &canvas->transform);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->sizeDelta = {600, 900};
    prt->anchoredPosition = {static_cast<float>(p % 3) * 620 - 620, 0};
    panel->AddComponent<Image>();
    for (int b = 0; b < 10; ++b) {
      GameObject* button = e.CreateGameObject("Button", &panel->transform);
      auto* rt = button->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0.5f, 1};
      rt->anchoredPosition = {0, -60.0f - 80.0f * static_cast<float>(b)};
      rt->sizeDelta = {400, 70};
      button->AddComponent<Image>();
      button->AddComponent<Button>();
      GameObject* icon = e.CreateGameObject("Icon", &button->transform);
      icon->AddComponent<RectTransform>()->sizeDelta = {50, 50};
      icon->AddComponent<Image>();
      GameObject* label = e.CreateGameObject("Label", &button->transform);
      label->AddComponent<RectTransform>();
      label->AddComponent<Text>()->raycastTarget = false;
    }
  }
  return canvas;
}
}  // namespace

// One input step with two fingers dragging and the mouse moving over 20 panels (200 buttons).
static void BM_PointerStep200Buttons(benchmark::State& state) {
  Screen::width = 1920;
  Screen::height = 1080;
  Engine e;
  EventSystemService::Install(e);
  BuildMenu(e, 20);
  ScriptedInput::Touch(0, {400, 500});
  ScriptedInput::Touch(1, {1500, 300});
  e.Tick(1 / 30.f);
  float x = 0;
  for (auto _ : state) {
    x = x > 800 ? 0 : x + 7;
    ScriptedInput::Move(0, {400 + x, 500});
    ScriptedInput::Move(1, {1500 - x, 300});
    ScriptedInput::MouseMove({960 + x * 0.3f, 540});
    e.Tick(1 / 30.f);
  }
}
BENCHMARK(BM_PointerStep200Buttons);

// Screen rectangles of every button, as a layout pass of the bot or a marker would read them.
static void BM_ScreenRects200Buttons(benchmark::State& state) {
  Screen::width = 1280;
  Screen::height = 720;
  Engine e;
  GameObject* canvas = BuildMenu(e, 20);
  std::vector<RectTransform*> rects;
  for (Transform* panel : canvas->transform.children())
    for (Transform* b : panel->children()) rects.push_back(b->gameObject->GetComponent<RectTransform>());
  for (auto _ : state)
    for (RectTransform* rt : rects) benchmark::DoNotOptimize(rt->GetScreenRect());
}
BENCHMARK(BM_ScreenRects200Buttons);
