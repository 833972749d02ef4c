/*
 * Follows scripted fingers and the mouse through the event system to the button they hit, and
 * checks both the clicks and the exact order of pointer events. A click needs a press and a
 * release over the same button, and the two are handled in different frames, so most tests step
 * frame by frame between inputs. Recorder counts clicks on an object of its own, while
 * PointerProbe sits on the button and logs each event with its pointer id.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Text.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Every test starts with one 300x120 button in the middle of the canvas, covering x 810 to 1110
// and y 480 to 600.
class PointerTest : public UiFixture {
 protected:
  PointerTest() {
    receiverObject = engine.CreateGameObject("Receiver");
    receiver = receiverObject->AddComponent<Recorder>();
    button = MakeButton("Button", {0, 0}, {300, 120}, receiverObject);
  }
  GameObject* receiverObject;
  Recorder* receiver;
  Button* button;
  const Vector2 centre{960, 540};
  // Well outside the button, with no other element there.
  const Vector2 away{100, 100};
};

}  // namespace

TEST_F(PointerTest, ATapClicksOnTheReleaseFrame) {
  ScriptedInput::Tap(0, centre);
  Frame();
  EXPECT_EQ(receiver->clicks, 0);  // the press
  Frame();
  EXPECT_EQ(receiver->clicks, 1);  // the release over the same button
  // Further frames must not repeat the click.
  Frame(3);
  EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(PointerTest, NoClickWhenPressOrReleaseIsElsewhere) {
  // Pressed on the button, dragged off, released.
  ScriptedInput::Touch(0, centre);
  Frame();
  // Leaving the button before the release is what loses this click.
  ScriptedInput::Move(0, away);
  Frame();
  ScriptedInput::Release(0);
  Frame(2);
  // Pressed beside it, dragged onto it, released.
  ScriptedInput::Touch(1, away);
  Frame();
  ScriptedInput::Move(1, centre);
  Frame();
  ScriptedInput::Release(1);
  Frame(2);
  // Pressed, moved off and back on, released over it: that one counts.
  ScriptedInput::Touch(2, centre);
  Frame();
  ScriptedInput::Move(2, away);
  Frame();
  // The point (980, 550) is still inside the button.
  ScriptedInput::Move(2, centre + Vector2(20, 10));
  Frame();
  ScriptedInput::Release(2);
  Frame(2);
  // The three gestures use separate finger ids and are checked together, so the total of 1 must
  // come from the last.
  EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(PointerTest, ACanceledTouchDoesNotClick) {
  ScriptedInput::Touch(0, centre);
  Frame();
  // The finger is still over the button, so only the cancel, as opposed to a release, prevents the
  // click.
  ScriptedInput::Cancel(0);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 0);
}

TEST_F(PointerTest, ANonInteractableButtonIgnoresAndStillBlocks) {
  // A button underneath, covering the same spot (an earlier sibling is drawn below).
  GameObject* otherReceiver = engine.CreateGameObject("Other");
  auto* other = otherReceiver->AddComponent<Recorder>();
  Button* below = MakeButton("Below", {0, 0}, {600, 600}, otherReceiver);
  // The second button was created later and would lie on top. Taking the first one off the canvas
  // and putting it back makes it the last sibling.
  button->gameObject->transform.SetParent(nullptr);
  button->gameObject->transform.SetParent(&canvasObject->transform, false);  // now the last child, on top
  (void)below;
  button->interactable = false;
  ScriptedInput::Tap(0, centre);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 0);
  // A disabled button still takes the hit, so the tap does not fall through to the one below.
  EXPECT_EQ(other->clicks, 0);
  // Off the disabled button but on the one below.
  ScriptedInput::Tap(0, centre + Vector2(0, 200));
  // The tap is at y 740, above the first button's top edge at 600 but inside the 600x600 one,
  // which reaches 840.
  Frame(2);
  EXPECT_EQ(other->clicks, 1);
  button->interactable = true;
  ScriptedInput::Tap(0, centre);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 1);
  EXPECT_EQ(other->clicks, 1);
}

TEST_F(PointerTest, HiddenInactiveAndPassThroughGraphicsAreNotHit) {
  // An icon child with its own image bubbles the press up to the button.
  GameObject* icon = Element("Icon", button->gameObject, {0, 0}, {60, 60});
  icon->AddComponent<Image>();
  // A label over the button that lets the pointer through.
  GameObject* label = Element("Label", nullptr, {0, 0}, {400, 200});
  label->AddComponent<Text>()->raycastTarget = false;
  ScriptedInput::Tap(0, centre);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 1);
  // Raycast names the topmost graphic hit, here the icon, even though the click was handled by its
  // parent.
  EXPECT_EQ(events->Raycast(centre), icon);

  // Both the button's image and the icon have to go before the spot is empty; the label never
  // counted.
  button->targetGraphic->SetEnabled(false);
  icon->SetActive(false);
  EXPECT_EQ(events->Raycast(centre), nullptr);
  ScriptedInput::Tap(0, centre);
  Frame(2);
  EXPECT_EQ(receiver->clicks, 1);

  // The button's image is back, so the null result below comes from the inactive canvas alone.
  button->targetGraphic->SetEnabled(true);
  canvasObject->SetActive(false);
  EXPECT_EQ(events->Raycast(centre), nullptr);
}

TEST_F(PointerTest, TheMouseIsPointerMinusOneAndHovers) {
  auto* probe = button->gameObject->AddComponent<PointerProbe>();
  ScriptedInput::MouseMove(away);
  Frame();
  // The mouse is off the button, so moving it there reports nothing.
  EXPECT_TRUE(probe->Take().empty());
  ScriptedInput::MouseMove(centre);
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"enter:-1"}));
  ScriptedInput::MouseDown();
  // Down and up are queued before the same frame, yet the up is handled one frame later, so a very
  // quick click is not lost.
  ScriptedInput::MouseUp();
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"down:-1"}));
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"up:-1", "click:-1"}));
  EXPECT_EQ(receiver->clicks, 1);
  ScriptedInput::MouseMove(away);
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"exit:-1"}));
}

TEST_F(PointerTest, AFingerEntersOnPressAndExitsOnRelease) {
  auto* probe = button->gameObject->AddComponent<PointerProbe>();
  ScriptedInput::Touch(3, centre);
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"enter:3", "down:3"}));
  ScriptedInput::Move(3, away);
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"exit:3"}));
  ScriptedInput::Move(3, centre);
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"enter:3"}));
  // A lifted finger no longer points at anything, so the release also ends with an exit. The mouse
  // stays over the button after its click and exits only when moved.
  ScriptedInput::Release(3);
  Frame();
  EXPECT_EQ(probe->Take(), (std::vector<std::string>{"up:3", "click:3", "exit:3"}));
  // Fetched before the next Frame call, after which the finger's data is gone.
  const PointerEventData* d = events->PointerData(3);
  ASSERT_NE(d, nullptr);  // readable in the frame the finger lifts
  EXPECT_EQ(d->pressPosition, centre);
  Frame();
  EXPECT_EQ(events->PointerData(3), nullptr);
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
  GameObject* secondReceiver = engine.CreateGameObject("Second");
  auto* second = secondReceiver->AddComponent<Recorder>();
  // Covers x 1460 to 1660, clear of the first button.
  MakeButton("Right", {600, 0}, {200, 200}, secondReceiver);
  ScriptedInput::Touch(0, centre);
  ScriptedInput::Touch(1, {960 + 600, 540});
  Frame();
  EXPECT_TRUE(events->IsPointerOverUI(0));
  EXPECT_TRUE(events->IsPointerOverUI(1));
  // The second finger lifts first, so a release must be matched to its own finger's press.
  ScriptedInput::Release(1);
  Frame();
  EXPECT_EQ(second->clicks, 1);
  EXPECT_EQ(receiver->clicks, 0);
  ScriptedInput::Release(0);
  Frame();
  EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(PointerTest, DestroyingTheButtonInItsOwnClickIsSafe) {
  // Destroys the object while its click is still being handled. The Recorder lives on another
  // object, so its count can be read afterwards.
  button->onClick.AddListener([this](const MessageArg&) { engine.Destroy(button->gameObject); });
  // Puts a second click handler on the object being destroyed. It goes with the button, so it is
  // not read after the frames have run.
  auto* probe = button->gameObject->AddComponent<PointerProbe>();
  ScriptedInput::Tap(0, centre);
  Frame(3);
  EXPECT_EQ(receiver->clicks, 1);
  (void)probe;
  EXPECT_EQ(events->Raycast(centre), nullptr);
}

TEST_F(PointerTest, AnAdvertOverTheGameKeepsTapsFromItsButtons) {
  PlatformOptions offlineFree{false, "", true};
  LocalAdNetwork* network = LocalAdNetwork::Install(engine, offlineFree);
  network->Initialize("1234567", true);
  for (int i = 0; i < 60; ++i) Frame();  // placements load
  ScriptedInput::Touch(0, centre);  // a press already under way when the advert covers the game
  Frame();
  network->Show("video");
  Frame();
  ASSERT_TRUE(network->ShowingFullScreen());
  // This release belongs to the press made before the advert opened, and it must not click either.
  ScriptedInput::Release(0);
  Frame(2);
  ScriptedInput::Tap(1, centre);
  Frame(3);
  EXPECT_EQ(receiver->clicks, 0) << "the advert's screen takes every tap";
  // Stops after 300 frames, 10 seconds of engine time, so an advert that never closes fails the
  // assertion below and does not hang the run.
  for (int i = 0; i < 300 && network->ShowingFullScreen(); ++i) {
    if (network->CanSkip()) network->PressSkip();
    Frame();
  }
  ASSERT_FALSE(network->ShowingFullScreen());
  ScriptedInput::Tap(0, centre);
  Frame(3);
  EXPECT_EQ(receiver->clicks, 1) << "and gives them back when it closes";
}
