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
  if (!target) return;
  switch (StoredLanguage(gameObject->engine())) {
    case SavedDataManager::LANGUAGE::english: target->sprite = englishSprite; break;
    case SavedDataManager::LANGUAGE::spanish: target->sprite = spanishSprite; break;
    default: break;
  }
}

}  // namespace velmora
