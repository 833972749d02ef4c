#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/ui/KeyboardShortcut.h"

using namespace velmora;
using namespace velmora::test;

TEST_F(UiFixture, AKeyPressesItsButtonOnlyWhenATapWould) {
  GameObject* receiverObject = engine.CreateGameObject("Receiver");
  auto* receiver = receiverObject->AddComponent<Recorder>();
  Button* button = MakeButton("Shoot", {0, 0}, {200, 200}, receiverObject);
  auto* shortcut = button->gameObject->AddComponent<KeyboardShortcut>();
  shortcut->key = KeyCode::Space;
  Frame();
  ScriptedInput::PressKey(KeyCode::Space);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 1) << "one press, one click";
  ScriptedInput::PressKey(KeyCode::R);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 1) << "another key does nothing";
  button->interactable = false;
  ScriptedInput::PressKey(KeyCode::Space);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 1) << "a button that would ignore a tap ignores its key";
}

TEST(KeyNames, ContentNamesKeysAndRejectsUnknownOnes) {
  Engine engine;
  LoadContext ctx(engine, "scenes/01_level1.json");
  struct Case { const char* name; KeyCode key; };
  for (Case c : {Case{"Space", KeyCode::Space}, Case{"R", KeyCode::R}, Case{"Escape", KeyCode::Escape},
                 Case{"Alpha3", KeyCode::Alpha3}, Case{"F11", KeyCode::F11}}) {
    KeyCode k = KeyCode::None;
    FieldTraits<KeyCode>::Read(nlohmann::json(c.name), k, ctx);
    EXPECT_EQ(k, c.key) << c.name;
  }
  KeyCode k = KeyCode::None;
  try {
    FieldTraits<KeyCode>::Read(nlohmann::json("Hyper"), k, ctx);
    ADD_FAILURE() << "an unknown key must not load";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown key \"Hyper\""), std::string::npos) << e.what();
  }
}
