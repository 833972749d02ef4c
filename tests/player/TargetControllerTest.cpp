// A screen marker that follows a world object while it is active.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/TargetController.h"
#include "scene/SceneFixture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Checks that a UI marker is drawn over a world object's screen position and that its image is
// switched off whenever there is no active object to follow. The fixture builds a tagged camera, a
// canvas with the marker under it, and a target nested in a holder, so a test can switch the
// target off through its parent. No frame has run when a test body starts, so the target is
// assigned, or left unset, before the first Frame.
class TargetTest : public SceneFixture {
 protected:
  TargetTest() {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    GameObject* hud = engine.CreateGameObject("HUD");
    hud->AddComponent<Canvas>();
    GameObject* m = engine.CreateGameObject("Marker", &hud->transform);
    rect = m->AddComponent<RectTransform>();
    image = m->AddComponent<Image>();
    marker = m->AddComponent<TargetController>();
    GameObject* holder = engine.CreateGameObject("Holder");
    target = engine.CreateGameObject("WeakPoint", &holder->transform);
    target->transform.localPosition = {1, 0.5f, 6};
  }
  Vector2 MarkerOnScreen() const { return rect->GetScreenRect().center(); }

  Camera* camera = nullptr;
  RectTransform* rect = nullptr;
  Image* image = nullptr;
  TargetController* marker = nullptr;
  GameObject* target = nullptr;
};

TEST_F(TargetTest, TheMarkerSitsOnItsTargetAndHidesWhileTheTargetIsInactive) {
  marker->target = &target->transform;
  Frame();
  // The test never sets this field, so the marker has found the Image on its own object by itself.
  EXPECT_EQ(marker->image.get(), image);
  EXPECT_TRUE(image->enabled());
  Vector3 expected = camera->WorldToScreenPoint(target->transform.position());
  EXPECT_NEAR(MarkerOnScreen().x, expected.x, 0.01f);
  EXPECT_NEAR(MarkerOnScreen().y, expected.y, 0.01f);

  target->transform.parent()->gameObject->SetActive(false);  // a parent inactive counts too
  Frame();
  EXPECT_FALSE(image->enabled());
  target->transform.parent()->gameObject->SetActive(true);
  // The target moves before the next frame, so a marker merely shown again at its old place would
  // fail the checks below.
  target->transform.localPosition = {-2, 1, 8};
  Frame();
  EXPECT_TRUE(image->enabled());
  expected = camera->WorldToScreenPoint(target->transform.position());
  EXPECT_NEAR(MarkerOnScreen().x, expected.x, 0.01f) << "it follows the target";
}

TEST_F(TargetTest, WithoutATargetTheMarkerIsHidden) {
  Frame();
  EXPECT_FALSE(image->enabled());
  // A second frame shows that the image stays off, not only that it starts off.
  Frame();
  EXPECT_FALSE(image->enabled());
}

TEST_F(TargetTest, ADestroyedTargetHidesTheMarker) {
  marker->target = &target->transform;
  Frame();
  engine.Destroy(target);
  // The second frame gives the marker an update after the target is gone.
  Frame(2);
  EXPECT_FALSE(image->enabled());
}

}  // namespace
