/*
 * Update folds each frame's unscaled time into a running average, and OnGUI draws that average as
 * text built by Label.
 */
#include "frontend/FPSDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace velmora {

void FPSDisplay::Update() {
  // Closes a tenth of the gap each frame: from 0.020 s, a frame of 0.030 s gives 0.021 s.
  deltaTime += (gameObject->engine().time.unscaledDeltaTime - deltaTime) * 0.1f;
}

std::string FPSDisplay::Label() const {
  // Halves round away from zero, as the overlay's number format does.
  double ms = std::round(static_cast<double>(deltaTime) * 1000.0 * 10.0) / 10.0;
  double fps = 1.0 / static_cast<double>(deltaTime);
  // An average still at zero divides to infinity, which is written out as a word here.
  std::string rate = std::isfinite(fps) ? fmt::format("{:.0f}", std::round(fps)) : "inf";
  return fmt::format("{:.1f} ms ({} fps)", ms, rate);
}

void FPSDisplay::OnGUI() {
  int w = Screen::width, h = Screen::height;
  // Two percent of the screen height in whole pixels: 1080 gives 21.
  int s = h * 2 / 100;
  GUIStyle style;
  style.alignment = TEXT_ANCHOR::upperLeft;
  style.fontSize = s;
  style.textColor = Color(0, 0.5f, 0, 1);
  GUI::Label(Rect(0, 0, static_cast<float>(w), static_cast<float>(s)), Label(), style);
}

}  // namespace velmora
