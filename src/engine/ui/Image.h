#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace velmora {

// A sprite (or a plain rectangle of colour when there is none) filling its RectTransform.
// A panel is an Image with children.
class Image : public Graphic {
 public:
  static constexpr const char* kTypeName = "Image";
  enum class TYPE : int32_t { simple, sliced, filled };
  enum class FILL_METHOD : int32_t { horizontal, vertical, radial360 };

  Sprite sprite;                    // resource path in content, "UI/heart"
  TYPE imageType = TYPE::simple;    // sliced keeps the sprite's border unscaled ("type" names the component)
  FILL_METHOD fillMethod = FILL_METHOD::horizontal;
  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial360: 0 bottom, 1 right, 2 top, 3 left
  int fillOrigin = 0;
  float fillAmount = 1;             // 0..1 of the sprite shown, with type filled
  bool fillClockwise = true;        // radial360 only
  bool preserveAspect = false;      // simple and filled: fit the sprite's shape inside the rect

  KIND kind() const override { return KIND::image; }

  static void Describe(TypeBuilder<Image>& t);
};

}  // namespace velmora
