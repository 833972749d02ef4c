#pragma once
#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Text;

// A label that carries its English and Spanish wording itself and shows the one of the
// saved language (read from the store each time). It translates on its first frame and on
// every later enabling, so a panel's labels follow a language chosen while it was closed.
class TextTranslation : public Component {
 public:
  static constexpr const char* kTypeName = "TextTranslation";

  std::string englishStringe;  // the English text
  std::string spanishString;   // the Spanish text

  void Start() override;
  void OnEnable() override;

  // Shows the wording of the stored language; an unknown language leaves the label as it is.
  void Translate();

  static void Describe(TypeBuilder<TextTranslation>& t);

 private:
  // The label on this object, fetched on the first frame: the enabling that comes with
  // creation finds it unset and leaves the work to the first frame.
  Ref<Text> textToTranslate;
};

}  // namespace velmora
