#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace velmora {

// A label in the UI font (DejaVu Sans), wrapped to the width of its RectTransform.
class Text : public Graphic {
 public:
  static constexpr const char* kTypeName = "Text";

  std::string text;
  int fontSize = 14;                               // canvas units (reference pixels)
  TEXT_ANCHOR alignment = TEXT_ANCHOR::upperLeft;
  bool bold = false;
  // Drawn first, a little down and to the right: a label that floats over the scene (an enemy's
  // points over a pale laboratory wall) reads on light and dark alike. Transparent: none.
  Color shadowColor{0, 0, 0, 0};

  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
  KIND kind() const override { return KIND::text; }

  static void Describe(TypeBuilder<Text>& t);
};

}  // namespace velmora
