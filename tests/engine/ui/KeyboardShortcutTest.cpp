/*
 * Checks that a key bound with KeyboardShortcut clicks its button under the same conditions as a
 * tap: not when the button is disabled, covered by a panel, hidden or behind a full-screen advert.
 * Clicks are counted by Recorder components, and the counts run on through a test, so each
 * expectation includes the earlier clicks. The last test reads key names from JSON values and
 * needs no canvas.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/platform/LocalAdNetwork.h"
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
  // The second frame would reveal a press that repeats.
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

// The lose panel of a level: a full-screen dim over the HUD's buttons, with its own button.
TEST_F(UiFixture, AKeyDoesNothingWhileAPanelOrAnAdvertCoversItsButton) {
  GameObject* receiverObject = engine.CreateGameObject("Receiver");
  auto* receiver = receiverObject->AddComponent<Recorder>();
  Button* shoot = MakeButton("Shoot", {700, -300}, {300, 300}, receiverObject);
  shoot->gameObject->AddComponent<KeyboardShortcut>()->key = KeyCode::Space;
  // Anchors from (0, 0) to (1, 1) with zero size make the panel exactly as large as the canvas. It
  // is created after the shoot button, so as the later sibling it lies on top.
  GameObject* panel = Element("LosePanel", nullptr, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  panel->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
  GameObject* panelButtonHolder = engine.CreateGameObject("RetryReceiver");
  auto* retries = panelButtonHolder->AddComponent<Recorder>();
  Button* retry = MakeButton("Retry", {0, -100}, {600, 120}, panelButtonHolder);
  // MakeButton puts the button directly on the canvas. Moving it under the panel makes it hide
  // with the panel, and passing false keeps its layout values as they are relative to the new
  // parent.
  retry->gameObject->transform.SetParent(&panel->transform, false);
  retry->gameObject->AddComponent<KeyboardShortcut>()->key = KeyCode::Return;
  Frame();

  auto press = [&](KeyCode k) {
    ScriptedInput::PressKey(k);
    Frame(2);
  };
  press(KeyCode::Space);
  EXPECT_EQ(receiver->clicks, 0) << "the panel covers the shoot button";
  press(KeyCode::Return);
  EXPECT_EQ(retries->clicks, 1) << "the panel's own button takes its key";

  panel->SetActive(false);
  press(KeyCode::Space);
  EXPECT_EQ(receiver->clicks, 1) << "uncovered, the key presses again";
  press(KeyCode::Return);
  EXPECT_EQ(retries->clicks, 1) << "a hidden panel's button ignores its key";

  auto* network = LocalAdNetwork::Install(engine, {false, "", true});
  network->Initialize("1234567", true);
  // Loading takes some frames, so this waits up to 120 of them, 4 seconds of engine time, and
  // fails the test if the advert is still not ready.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 120 && !network->IsReady("video"); ++i) Frame();
    return network->IsReady("video");
  }());
  network->Show("video");
  Frame();
  ASSERT_TRUE(network->ShowingFullScreen());
  press(KeyCode::Space);
  EXPECT_EQ(receiver->clicks, 1) << "an advert covers the whole game";
}

TEST(KeyNames, ContentNamesKeysAndRejectsUnknownOnes) {
  Engine engine;
  LoadContext ctx(engine, "scenes/01_level1.json");
  struct Case { const char* name; KeyCode key; };
  for (Case c : {Case{"Space", KeyCode::Space}, Case{"R", KeyCode::R}, Case{"Escape", KeyCode::Escape},
                 Case{"Alpha3", KeyCode::Alpha3}, Case{"F11", KeyCode::F11}}) {
    // Starts as None for each name, so a Read that leaves the key untouched fails the comparison.
    KeyCode k = KeyCode::None;
    FieldTraits<KeyCode>::Read(nlohmann::json(c.name), k, ctx);
    EXPECT_EQ(k, c.key) << c.name;
  }
  KeyCode k = KeyCode::None;
  try {
    FieldTraits<KeyCode>::Read(nlohmann::json("Hyper"), k, ctx);
    // Reached only if Read returns without throwing.
    ADD_FAILURE() << "an unknown key must not load";
  } catch (const ContentError& e) {
    // The message has to quote the offending name, so that whoever edits the content can find it.
    EXPECT_NE(std::string(e.what()).find("unknown key \"Hyper\""), std::string::npos) << e.what();
  }
}
