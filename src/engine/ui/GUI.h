#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace velmora {

// How an immediate label looks.
struct GUIStyle {
  int fontSize = 14;                            // pixels
  Color textColor = Color::white();
  TEXT_ANCHOR alignment = TEXT_ANCHOR::upperLeft;
  bool wordWrap = false;
};

// The immediate-mode overlay that components draw from OnGUI, over the canvases.
// Rectangles are screen pixels measured from the TOP-left corner, y down, as overlay
// layouts are written. Windowed, labels are drawn at once; in every mode the labels of the
// current frame are kept in a journal, so tests and headless runs can read what was shown.
class GUI {
 public:
  struct DrawnLabel {
    Rect rect;  // top-left origin
    std::string text;
    GUIStyle style;
  };

  static void Label(const Rect& rect, const std::string& text, const GUIStyle& style = {});

  // Labels drawn since the journal was last cleared (at most the latest 256).
  static const std::vector<DrawnLabel>& journal();
  static void ClearJournal();
};

}  // namespace velmora
