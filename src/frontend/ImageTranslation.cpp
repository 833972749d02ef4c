/*
 * Puts one of two sprites on the object's Image, chosen by the stored language. Start fetches the
 * image, and Translate does the choosing for every caller.
 */
#include "frontend/ImageTranslation.h"

#include "engine/ui/Image.h"
#include "save/SavedDataManager.h"

namespace velmora {

void ImageTranslation::Describe(TypeBuilder<ImageTranslation>& t) {
  t.Field("englishSprite", &ImageTranslation::englishSprite);
  t.Field("spanishSprite", &ImageTranslation::spanishSprite);
  t.Operation("Translate", &ImageTranslation::Translate);
}

void ImageTranslation::Start() {
  image = GetComponent<Image>();
  Translate();
}

void ImageTranslation::OnEnable() { Translate(); }

void ImageTranslation::Translate() {
  Image* target = image.get();
  // Enabling can come before Start has fetched the image; that call ends here, and Start
  // translates afterwards.
  if (!target) return;
  if (const Sprite* picture = ForStoredLanguage(gameObject->engine(), englishSprite, spanishSprite))
    target->sprite = *picture;
}

}  // namespace velmora
