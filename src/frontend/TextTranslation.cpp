/*
 * Writes one of two authored strings into the text component beside it, on the first frame, on
 * enabling or when Translate is called by name.
 */
#include "frontend/TextTranslation.h"

#include "engine/ui/Text.h"
#include "save/SavedDataManager.h"

namespace velmora {

void TextTranslation::Describe(TypeBuilder<TextTranslation>& t) {
  t.Field("englishStringe", &TextTranslation::englishStringe);
  t.Field("spanishString", &TextTranslation::spanishString);
  t.Operation("Translate", &TextTranslation::Translate);
}

void TextTranslation::Start() {
  // Has to precede Translate, which returns early while this is unset.
  textToTranslate = GetComponent<Text>();
  Translate();
}

void TextTranslation::OnEnable() { Translate(); }

void TextTranslation::Translate() {
  Text* label = textToTranslate.get();
  if (!label) return;
  if (const std::string* text = ForStoredLanguage(gameObject->engine(), englishStringe, spanishString))
    label->text = *text;
}

}  // namespace velmora
