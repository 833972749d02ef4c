// Which renderers the rendering cameras see, decided at the end of each frame.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Reads its renderer's flag during Update, before the end of the frame.
struct VisibilityProbe : Component {
  // Not owned, and read without a null check, so it must be set before the first frame runs
  // Update.
  MeshRenderer* renderer = nullptr;
  // One entry per Update, so the length also tells how many frames the probe has run.
  std::vector<bool> seenInUpdate;
  void Update() override { seenInUpdate.push_back(renderer->isVisible); }
};

// Visibility is settled at the end of a frame, so the tests change the scene, call Frame and then
// read isVisible or the journal. A cube from MakeCube carries a VisibilityJournal, and such a
// listener is what gets a renderer judged at all. Journals are not emptied between frames, so
// expected lists hold the whole history of the object.
class VisibilityTest : public RenderFixture {};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(VisibilityTest, ARendererCountsAsVisibleFromItsCreation) {
  MakeCamera({0, 0, 0});
  MeshRenderer* inView = MakeCube({0, 0, 10});
  EXPECT_TRUE(inView->isVisible);
  Frame(3);
  EXPECT_TRUE(inView->isVisible);
  EXPECT_EQ(Journal(inView), Events{}) << "no callback for staying visible";
}

TEST_F(VisibilityTest, BehindTheCameraTurnsInvisibleAtTheEndOfTheFrame) {
  MakeCamera({0, 0, 0});
  MeshRenderer* r = MakeCube({0, 0, -10});
  auto* probe = r->gameObject->AddComponent<VisibilityProbe>();
  probe->renderer = r;
  EXPECT_TRUE(r->isVisible) << "visible until a frame shows otherwise";
  Frame();
  // Exactly one entry, and it is true: the verdict falls after Update, so scripts see the result
  // of the frame before.
  EXPECT_EQ(probe->seenInUpdate, std::vector<bool>{true}) << "Update of that frame still saw it visible";
  EXPECT_FALSE(r->isVisible);
  EXPECT_EQ(Journal(r), Events{"invisible"});
  Frame(2);
  EXPECT_EQ(Journal(r), Events{"invisible"}) << "told once per change";

  r->transform().localPosition = {0, 0, 10};
  Frame();
  EXPECT_TRUE(r->isVisible);
  EXPECT_EQ(Journal(r), (Events{"invisible", "visible"}));
}

TEST_F(VisibilityTest, OnlyCamerasThatRenderCount) {
  Camera* player = MakeCamera({0, 0, 0});
  // A sequence camera looking the other way, inactive until the sequence plays.
  Camera* sequence = MakeCamera({0, 0, 0}, Quaternion::Euler(0, 180, 0), "Untagged");
  sequence->depth = 1;
  sequence->gameObject->SetActive(false);
  MeshRenderer* ahead = MakeCube({0, 0, 10});
  MeshRenderer* behind = MakeCube({0, 0, -10});
  Frame();
  EXPECT_EQ(Journal(ahead), Events{});
  EXPECT_EQ(Journal(behind), Events{"invisible"}) << "an inactive camera sees nothing";

  // Swaps the two cameras within one frame. The sequence camera looks along -z, so both cubes
  // change sides in a single pass and each is told once.
  player->gameObject->SetActive(false);
  sequence->gameObject->SetActive(true);
  Frame();
  EXPECT_EQ(Journal(ahead), Events{"invisible"});
  EXPECT_EQ(Journal(behind), (Events{"invisible", "visible"}));

  sequence->SetEnabled(false);
  Frame();
  EXPECT_EQ(Journal(behind), (Events{"invisible", "visible", "invisible"})) << "nor does a disabled one";
  // The list is empty for two different reasons: one camera is on an inactive object, the other is
  // disabled.
  EXPECT_EQ(Camera::RenderingCameras().size(), 0u);
}

TEST_F(VisibilityTest, AHiddenRendererIsSeenByNoCamera) {
  MakeCamera({0, 0, 0});
  // All three stand well inside the view, so being hidden is the only thing that can make them
  // invisible.
  MeshRenderer* disabled = MakeCube({0, 0, 10});
  MeshRenderer* inactive = MakeCube({1, 0, 10});
  MeshRenderer* meshless = MakeCube({-1, 0, 10});
  disabled->SetEnabled(false);
  inactive->gameObject->SetActive(false);
  meshless->mesh = MeshRenderer::SHAPE::none;
  Frame();
  EXPECT_EQ(Journal(disabled), Events{"invisible"});
  // The callback reaches the listener even though its object is inactive by then.
  EXPECT_EQ(Journal(inactive), Events{"invisible"});
  EXPECT_EQ(Journal(meshless), Events{"invisible"});

  disabled->SetEnabled(true);
  inactive->gameObject->SetActive(true);
  Frame();
  EXPECT_EQ(Journal(disabled), (Events{"invisible", "visible"}));
  EXPECT_EQ(Journal(inactive), (Events{"invisible", "visible"}));
}

TEST_F(VisibilityTest, WorldBoundsFollowTheHierarchy) {
  // The view reaches 1.0264 times the distance to each side (10.26 at 10, 10.78 at 10.5).
  struct Case {
    const char* what;
    Vector3 parentPosition;
    float parentYaw;
    Vector3 parentScale;
    Vector3 localPosition;
    bool visible;
  };
  // The cube is 1 wide, so at x = 12 its near edge is 11.5, beyond the 10.78 seen at its far face.
  // At 10.7 the edge is 10.2 and shows. Scaled by 2 the edge is 11 and the far face at 11, where
  // the view reaches 11.29. A yaw of -90 carries local x = 30 to z = 40, and +90 to z = -20. Under
  // the parent scaled by 3 the centre is at 13.5 and the edge at 12, out of view.
  const Case cases[] = {
      {"off to the side", {0, 0, 10}, 0, {1, 1, 1}, {12, 0, 0}, false},
      {"its edge pokes into view", {0, 0, 10}, 0, {1, 1, 1}, {10.7f, 0, 0}, true},
      {"scaled up, the same cube reaches in", {0, 0, 10}, 0, {1, 1, 1}, {12, 0, 0}, true},
      {"a turned parent swings it ahead", {0, 0, 10}, -90, {1, 1, 1}, {30, 0, 0}, true},
      {"a turned parent swings it behind", {0, 0, 10}, 90, {1, 1, 1}, {30, 0, 0}, false},
      {"a scaled parent carries it out", {0, 0, 10}, 0, {3, 1, 1}, {4.5f, 0, 0}, false},
  };
  MakeCamera({0, 0, 0});
  int i = 0;
  for (const Case& c : cases) {
    GameObject* parent = engine.CreateGameObject("Model");
    parent->transform.localPosition = c.parentPosition;
    parent->transform.localRotation = Quaternion::Euler(0, c.parentYaw, 0);
    parent->transform.localScale = c.parentScale;
    MeshRenderer* r = MakeCube(c.localPosition, &parent->transform);
    // Tied to the order of the table: a row inserted above the third would scale the wrong cube.
    if (i++ == 2) r->transform().localScale = {2, 2, 2};  // the case that scales the cube itself
    Frame();
    EXPECT_EQ(r->isVisible, c.visible) << c.what;
    engine.Destroy(parent);
  }
}

TEST_F(VisibilityTest, ARendererMadeDuringACallbackStartsVisible) {
  struct Spawner : Component {
    MeshRenderer* made = nullptr;
    // Runs while the pass over the renderers is under way, so that pass has to cope with a
    // renderer being added in the middle of it.
    void OnBecameInvisible() override {
      GameObject* go = gameObject->engine().CreateGameObject("Spawned");
      go->transform.localPosition = {0, 0, -20};
      // Gives the new object a listener, so the lack of one cannot be why it is left unjudged this
      // frame.
      go->AddComponent<VisibilityJournal>();
      made = go->AddComponent<MeshRenderer>();
    }
  };
  MakeCamera({0, 0, 0});
  MeshRenderer* r = MakeCube({0, 0, -10});
  auto* spawner = r->gameObject->AddComponent<Spawner>();
  Frame();
  ASSERT_NE(spawner->made, nullptr);
  // It is behind the camera and has a listener, yet keeps its starting value: a renderer made
  // during a pass waits for the next one.
  EXPECT_TRUE(spawner->made->isVisible) << "judged from the next frame on";
  Frame();
  EXPECT_FALSE(spawner->made->isVisible);
}

TEST_F(VisibilityTest, OnlyARendererSomebodyListensToIsJudged) {
  Camera* cam = MakeCamera({0, 0, 0});
  GameObject* go = engine.CreateGameObject("Scenery");
  go->transform.localPosition = {0, 0, -10};
  // Built by hand instead of with MakeCube, which would bring a journal along.
  MeshRenderer* r = go->AddComponent<MeshRenderer>();
  Frame(2);
  EXPECT_TRUE(r->isVisible) << "behind the camera, but nobody listens: not judged";

  auto* journal = go->AddComponent<VisibilityJournal>();
  Frame();
  EXPECT_FALSE(r->isVisible) << "judged once a listener is there";
  // The flag went from true to false without a callback. News is measured against where the
  // renderer stood last frame, and it was already behind the camera then, although nobody was
  // told.
  EXPECT_EQ(journal->events, Events{}) << "it was out of sight before the listener came: no news";
  r->transform().localPosition = {0, 0, 10};
  Frame();
  EXPECT_EQ(journal->events, Events{"visible"}) << "a listener added at run time hears of the change";

  engine.Destroy(journal);
  r->transform().localPosition = {0, 0, -10};
  Frame();
  // The flag keeps the true from when it was last judged, though the cube is now behind the
  // camera.
  EXPECT_TRUE(r->isVisible) << "with its listener gone, it is no longer judged";

  // A listener that arrives in the very frame the view swings round to it hears of it.
  Frame();
  // A fresh journal with no events. The flag has read true all along, so if it were compared with
  // the flag, the turn of the camera would bring no callback; the expected "visible" depends on
  // last frame's actual view.
  journal = go->AddComponent<VisibilityJournal>();
  cam->transform().localRotation = Quaternion::Euler(0, 180, 0);
  Frame();
  EXPECT_TRUE(r->isVisible);
  EXPECT_EQ(journal->events, Events{"visible"}) << "out of sight last frame, in sight now";
}

TEST_F(VisibilityTest, ACallbackThatGivesALaterRendererAListenerHasItJudgedInTheSamePass) {
  // The frames before are quiet, so the pass visits only the renderers somebody listens to;
  // the callback's new listener must still bring the later one in at once.
  struct Listen : Component {
    GameObject* target = nullptr;
    // Unlike a renderer made during the pass, the target exists already, so a listener is all it
    // needs to be judged.
    void OnBecameInvisible() override { target->AddComponent<VisibilityJournal>(); }
  };
  MakeCamera({0, 0, 0});
  MeshRenderer* trigger = MakeCube({0, 0, 10});
  GameObject* scenery = engine.CreateGameObject("Scenery");
  scenery->transform.localPosition = {0, 0, -10};
  // Made after the trigger, so its turn in the pass comes after the callback has run.
  MeshRenderer* later = scenery->AddComponent<MeshRenderer>();
  trigger->gameObject->AddComponent<Listen>()->target = scenery;
  // These frames change nothing and let the engine settle into visiting only the trigger, the
  // state in which the later renderer could be missed.
  Frame(3);
  ASSERT_TRUE(later->isVisible) << "behind the camera, but nobody listens yet";
  trigger->transform().localPosition = {0, 0, -10};
  Frame();
  ASSERT_NE(scenery->GetComponent<VisibilityJournal>(), nullptr);
  EXPECT_FALSE(later->isVisible) << "judged in the pass that gave it a listener";
}

TEST_F(VisibilityTest, ACallbackThatMovesALaterRendererIsSeenInTheSamePass) {
  // Two cubes share a parent, one judged before and one after a third cube whose callback
  // carries that parent out of view: the later one is judged where it is now, not where
  // the parent was when the earlier one was judged.
  struct Mover : Component {
    Transform* target = nullptr;
    // Moves the shared parent from z = 20 to z = -50 in the middle of the pass, after its world
    // position has already been used for the first cube.
    void OnBecameInvisible() override { target->localPosition = {0, 0, -50}; }
  };
  MakeCamera({0, 0, 0});
  GameObject* holder = engine.CreateGameObject("Holder");
  holder->transform.localPosition = {0, 0, 20};
  // The three are created in the order they are to be judged, so moving these lines changes what
  // the test checks.
  MeshRenderer* before = MakeCube({-2, 0, 0}, &holder->transform);
  MeshRenderer* mover = MakeCube({0, 0, 10});
  MeshRenderer* after = MakeCube({2, 0, 0}, &holder->transform);
  mover->gameObject->AddComponent<Mover>()->target = &holder->transform;
  Frame();
  ASSERT_TRUE(before->isVisible && after->isVisible);
  mover->transform().localPosition = {0, 0, -10};
  Frame();
  EXPECT_FALSE(mover->isVisible);
  // Its flag is out of date until the next pass; a callback does not send the pass back to
  // renderers already done.
  EXPECT_TRUE(before->isVisible) << "judged before the move, as the frame's order has it";
  // Fails if the parent's placement worked out for the first cube is used again after the callback
  // has moved it.
  EXPECT_FALSE(after->isVisible) << "judged after the move";
  EXPECT_EQ(Journal(after), Events{"invisible"});
}

TEST_F(VisibilityTest, AChangeAnywhereUpTheHierarchyIsSeenTheFrameItHappens) {
  // A cube two parents down, straight ahead; each step changes one thing up its chain.
  Camera* cam = MakeCamera({0, 0, 0});
  GameObject* top = engine.CreateGameObject("Top");
  GameObject* arm = engine.CreateGameObject("Arm", &top->transform);
  GameObject* other = engine.CreateGameObject("Other");
  top->transform.localPosition = {0, 0, 10};
  arm->transform.localPosition = {0, 0, 2};
  other->transform.localPosition = {40, 0, 10};
  MeshRenderer* cube = MakeCube({0, 0, 0}, &arm->transform);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool visible;
  };
  // The steps add up. The cube starts at z = 10 + 2 = 12; an arm at -25 puts it at -15, and the
  // half turn at 10 + 25 = 35. Flattening z to 0 leaves it at 10 with no thickness, which still
  // counts as seen. Under the other parent it is at x = 40, z = -15, and finally at z = 40 - 25 =
  // 15. The cube's own transform is never touched, so each change must be noticed from above.
  const Step steps[] = {
      {"as built", [] {}, true},
      {"the top carried off to the side", [&] { top->transform.localPosition.x = 30; }, false},
      {"and back", [&] { top->transform.localPosition.x = 0; }, true},
      {"the arm swung behind the camera", [&] { arm->transform.localPosition = {0, 0, -25}; }, false},
      {"the top turned half round, bringing it ahead", [&] { top->transform.localRotation = Quaternion::Euler(0, 180, 0); }, true},
      {"the top flattened to nothing across", [&] { top->transform.localScale = {1, 1, 0}; }, true},
      {"the arm moved under another parent", [&] { arm->transform.SetParent(&other->transform, false); }, false},
      {"that parent moved into view", [&] { other->transform.localPosition = {0, 0, 40}; }, true},
  };
  for (const Step& s : steps) {
    s.change();
    Frame();
    EXPECT_EQ(cube->isVisible, s.visible) << s.what;
    // Works the answer out again from the box and the camera's planes, so a wrong expectation in
    // the table can be told from a fault in the pass.
    EXPECT_EQ(cube->isVisible, cam->CalculateFrustum().Intersects(cube->bounds())) << s.what << ": as the uncached box says";
  }
}
