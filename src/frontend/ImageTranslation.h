#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace velmora {

class Image;

// A picture with words on it, in English and Spanish: shows the sprite of the saved language
// (read from the store each time) on its first frame, on every later enabling, and when the
// menu applies a newly chosen language. It keeps TextTranslation's steps on purpose: content
// names the two types and their fields apart, and a shared base would only move six lines.
class ImageTranslation : public Component {
 public:
  static constexpr const char* kTypeName = "ImageTranslation";

  Sprite englishSprite;  // the English picture
  Sprite spanishSprite;  // the Spanish picture

  void Start() override;
  void OnEnable() override;

  // Shows the sprite of the stored language; an unknown language leaves the image as it is.
  void Translate();

  static void Describe(TypeBuilder<ImageTranslation>& t);

 private:
  Ref<Image> image;  // the image on this object, fetched on the first frame
};

}  // namespace velmora
