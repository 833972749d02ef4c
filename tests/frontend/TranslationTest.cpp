// Localised labels and pictures: each carries its English and Spanish variant and shows the
// one of the language stored at the moment it translates (its first frame, every later
// enabling), so a panel's labels follow a language chosen while it was closed.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ImageTranslation.h"
#include "frontend/TextTranslation.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {
constexpr int kEnglish = 0, kSpanish = 1;

class TranslationTest : public SceneFixture {
 protected:
  TranslationTest() {
    english = Sprite::Load("UI/difficulty_easy_en");
    spanish = Sprite::Load("UI/difficulty_easy_es");
  }

  // A panel with one localised label and one localised picture, both as the scene has them
  // before any translation.
  GameObject* Panel(bool active) {
    GameObject* panel = engine.CreateGameObject("Panel");
    panel->SetActive(active);
    GameObject* title = engine.CreateGameObject("Title", &panel->transform);
    label = title->AddComponent<Text>();
    label->text = "as drawn";
    auto* t = title->AddComponent<TextTranslation>();
    t->englishStringe = "OPTIONS";
    t->spanishString = "OPCIONES";
    GameObject* badge = engine.CreateGameObject("Badge", &panel->transform);
    image = badge->AddComponent<Image>();
    auto* i = badge->AddComponent<ImageTranslation>();
    i->englishSprite = english;
    i->spanishSprite = spanish;
    return panel;
  }
  void Reopen(GameObject* panel) {
    panel->SetActive(false);
    panel->SetActive(true);
  }

  Sprite english, spanish;
  Text* label = nullptr;
  Image* image = nullptr;
};
}  // namespace

TEST_F(TranslationTest, TheFirstFrameShowsTheStoredLanguageAndAnUnknownOneLeavesTheScenesVariant) {
  ASSERT_TRUE(english && spanish);
  struct Case {
    int language;  // -1: no key stored at all
    const char* text;
    bool spanishPicture, untouchedPicture;
  };
  for (Case c : {Case{-1, "OPTIONS", false, false}, Case{kEnglish, "OPTIONS", false, false},
                 Case{kSpanish, "OPCIONES", true, false}, Case{7, "as drawn", false, true}}) {
    SCOPED_TRACE(c.language);
    store.Delete("Language");
    if (c.language >= 0) store.SaveInt("Language", c.language);
    GameObject* panel = Panel(true);
    EXPECT_EQ(label->text, "as drawn") << "the enabling at creation comes before the label is fetched";
    Frame();
    EXPECT_EQ(label->text, c.text);
    if (c.untouchedPicture) {
      EXPECT_FALSE(image->sprite);
    } else {
      EXPECT_EQ(image->sprite, c.spanishPicture ? spanish : english);
    }
    engine.Destroy(panel);
    Frame();
  }
}

TEST_F(TranslationTest, AnOpenPanelKeepsItsLanguageUntilItIsOpenedAgainAndAHiddenOneTranslatesOnOpening) {
  store.SaveInt("Language", kEnglish);
  GameObject* open = Panel(true);
  Text* openLabel = label;
  Image* openImage = image;
  GameObject* hidden = Panel(false);
  Text* hiddenLabel = label;
  Frame();
  ASSERT_EQ(openLabel->text, "OPTIONS");

  store.SaveInt("Language", kSpanish);
  Frame();
  EXPECT_EQ(openLabel->text, "OPTIONS") << "nothing re-reads the language of an open panel";
  EXPECT_EQ(openImage->sprite, english);
  openImage->gameObject->GetComponent<ImageTranslation>()->Translate();  // what the menu does for pictures
  EXPECT_EQ(openImage->sprite, spanish);

  hidden->SetActive(true);  // first opening: its first frame translates
  Frame();
  EXPECT_EQ(hiddenLabel->text, "OPCIONES");
  Reopen(open);
  EXPECT_EQ(openLabel->text, "OPCIONES") << "at once, on enabling";

  store.SaveInt("Language", kEnglish);
  Reopen(hidden);
  EXPECT_EQ(hiddenLabel->text, "OPTIONS");
  EXPECT_EQ(hidden->transform.GetChild(1)->gameObject->GetComponent<Image>()->sprite, english);
}

TEST_F(TranslationTest, WithoutALabelOrAnImageTranslatingDoesNothing) {
  store.SaveInt("Language", kSpanish);
  GameObject* go = engine.CreateGameObject("Bare");
  auto* t = go->AddComponent<TextTranslation>();
  auto* i = go->AddComponent<ImageTranslation>();
  Frame();
  t->Translate();
  i->Translate();
  go->SetActive(false);
  go->SetActive(true);  // the re-enabling translates too, and finds nothing to change
}
