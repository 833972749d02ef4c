#pragma once
#include <string>

#include "Mask.h"

namespace painter {

// Text in DejaVu Sans Bold (stb_truetype), as a coverage mask.
class TextMask {
 public:
  // Loads the font once; false with the reason when it cannot be found.
  // VELMORA_FONT_BOLD overrides the system path.
  static bool LoadFont(std::string& error);
  // `utf8` at an em height of `pixelHeight`, its ink box centred on `centre` (pixels), with
  // `tracking` extra pixels between letters.
  static Mask Render(int width, int height, const std::string& utf8, float pixelHeight, V2 centre,
                     float tracking = 0);
  // The ink width in pixels of `utf8` at `pixelHeight`.
  static float InkWidth(const std::string& utf8, float pixelHeight, float tracking = 0);
};

}  // namespace painter
