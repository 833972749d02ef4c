// Level 1's shipped environment and HUD: what the ride, the enemies and the HUD's components
// rely on. Enemies must be able to walk from where they come to every stop, shots must stop
// at the walls, and every part of the HUD that code wires to must be where it is expected,
// with nothing decorative stealing the drag from the look.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Game.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshService.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystemService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace velmora;

namespace {

class LevelOneContent : public ::testing::Test {
 protected:
  LevelOneContent() {
    RenderService::Install(engine);
    events = EventSystemService::Install(engine);
    PhysicsService::Install(engine);
    nav = NavMeshService::Install(engine);
    RegisterAllComponents();
  }

  GameObject* Build(const std::string& prefab) {
    GameObject* go = Instantiate(PrefabRef{PrefabAsset::Load(prefab)});
    EXPECT_NE(go, nullptr) << prefab;
    return go;
  }
  GameObject* Find(const std::string& path) {
    GameObject* go = engine.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // The object that takes a press at this screen point (pixels from the bottom-left).
  GameObject* PressAt(Vector2 p) { return EventSystemService::HandlerFor(events->Raycast(p)); }
  static Vector2 Centre(GameObject* go) {
    Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  Engine engine;
  EventSystemService* events = nullptr;
  NavMeshService* nav = nullptr;
};

TEST_F(LevelOneContent, EnemiesReachEveryStopFromWhereTheyComeAndShotsStopAtTheWalls) {
  Build("prefabs/level1_geometry.json");
  ASSERT_TRUE(nav->Build());

  struct Walk {
    const char* what;
    Vector3 from, to;
  };
  const Walk walks[] = {
      {"west alley to the courtyard stop", {-25, 0, 21}, {0, 0, 20}},
      {"east alley to the courtyard stop", {24, 0, 18}, {0, 0, 20}},
      {"back street to the courtyard stop", {0, 0, 36}, {0, 0, 20}},
      {"side passage to the back-street stop", {-12, 0, 39}, {0, 0, 36}},
      {"street behind the start to the courtyard stop", {0, 0, -8}, {0, 0, 20}},
      {"yard corner round the container stack", {-12, 0, 60}, {6, 0, 50}},
      {"yard corner up the north street to its stop", {-12, 0, 60}, {0, 0, 80}},
      {"warehouse door down the north street to its stop", {0, 0, 101}, {0, 0, 80}},
      {"yard through the warehouse door", {0, 0, 45}, {0, 0, 110}},
      {"warehouse back to the last stop", {-12, 0, 120}, {0, 0, 120}},
  };
  for (const Walk& w : walks) {
    std::vector<Vector3> corners;
    EXPECT_TRUE(nav->CalculatePath(w.from, w.to, corners)) << w.what;
  }

  struct Shot {
    const char* what;
    Vector3 from, direction;
    float within;
  };
  const Shot shots[] = {
      {"courtyard, west side", {0, 1.6f, 25}, {-1, 0, 0}, 16},
      {"courtyard, east side", {0, 1.6f, 25}, {1, 0, 0}, 16},
      {"street, left houses", {0, 1.6f, 0}, {-1, 0.2f, 0}, 8},
      {"yard, the container stack", {0, 1.6f, 44}, {0, 0, 1}, 6},
      {"north street, left houses", {0, 1.6f, 80}, {-1, 0.2f, 0}, 8},
      {"north street, right houses", {0, 1.6f, 80}, {1, 0.2f, 0}, 8},
      {"north street, the warehouse front beside the door", {0, 1.6f, 80}, {0.25f, 0.1f, 1}, 25},
      {"warehouse, the rear wall", {0, 1.6f, 120}, {0, 0.3f, 1}, 10},
      {"warehouse, the roof", {0, 1.6f, 115}, {0, 1, 0}, 8},
  };
  for (const Shot& s : shots) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray(s.from, s.direction.normalized()), s.within, hit)) << s.what;
  }
}

TEST_F(LevelOneContent, TheHudHoldsWhatTheGameWiresAndEveryPressOutsideAButtonTurnsTheView) {
  Build("prefabs/level_hud.json");

  // One bar a point of health and one a bullet; the progress bar fills from the left.
  EXPECT_EQ(Find("/HUD/Health/HealthBars")->transform.childCount(), 5);
  EXPECT_EQ(Find("/HUD/Ammo/AmmoBars")->transform.childCount(), 10);
  auto* fill = Find("/HUD/ProgressBar/Fill")->GetComponent<Image>();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->imageType, Image::TYPE::filled);
  EXPECT_EQ(fill->fillMethod, Image::FILL_METHOD::horizontal);
  EXPECT_NE(Find("/HUD/Health/HealthText")->GetComponent<Component>(), nullptr);
  auto* flash = Find("/HUD/DamageFlash")->GetComponent<Image>();
  EXPECT_FALSE(flash->enabled());
  EXPECT_FALSE(flash->raycastTarget);
  EXPECT_FALSE(Find("/HUD/ReloadButton")->GetComponent<Button>()->interactable) << "a full magazine";
  EXPECT_EQ(Find("/HUD/RotateTowardsEnemyButton")->tag, "RotateTowardsEnemyButton");

  // Panels wait, hidden; the revive offer is shown while the end overlay is hidden, so it
  // must not sit inside it.
  for (const char* hidden : {"/HUD/PausePanel", "/HUD/EndgameGUI", "/HUD/EndgameGUI/WinPanel",
                             "/HUD/EndgameGUI/LosePanel", "/HUD/EndgameGUI/LosePanel/ContinueButton",
                             "/HUD/EndgameGUI/LosePanel/RetryButton", "/HUD/ReviveGUI"})
    EXPECT_FALSE(Find(hidden)->activeSelf()) << hidden;

  GameObject* touchField = Find("/HUD/TouchField");
  const std::set<std::string> buttons = {"ShootButton", "ReloadButton", "RotateTowardsEnemyButton", "PauseButton"};
  EXPECT_EQ(PressAt(Centre(Find("/HUD/ShootButton"))), Find("/HUD/ShootButton"));
  EXPECT_EQ(PressAt(Centre(Find("/HUD/PauseButton"))), Find("/HUD/PauseButton"));
  EXPECT_EQ(PressAt({Screen::width / 2.0f, Screen::height / 2.0f}), touchField) << "the crosshair lets it through";
  for (int gx = 0; gx < 32; ++gx)
    for (int gy = 0; gy < 18; ++gy) {
      Vector2 p{(gx + 0.5f) * Screen::width / 32, (gy + 0.5f) * Screen::height / 18};
      GameObject* taker = PressAt(p);
      ASSERT_NE(taker, nullptr) << p.x << "," << p.y;
      EXPECT_TRUE(taker == touchField || buttons.count(taker->name)) << taker->name << " takes " << p.x << "," << p.y;
    }

  // An open end panel keeps presses off the HUD beneath it.
  Find("/HUD/EndgameGUI")->SetActive(true);
  Find("/HUD/EndgameGUI/LosePanel")->SetActive(true);
  Vector2 onShoot = Centre(Find("/HUD/ShootButton"));
  EXPECT_EQ(events->Raycast(onShoot), Find("/HUD/EndgameGUI/Dim"));
  EXPECT_EQ(PressAt(onShoot), nullptr);
}

// The HUD is laid out from anchors: on a desktop's 4:3 and 16:9, a wide 21:9 and a phone held
// upright, no two of its parts overlap, none leaves the screen, and the frame-time line drawn
// in the top-left corner (2 % of the height, about ten of its heights wide) is clear of all.
TEST_F(LevelOneContent, TheHudsPartsNeverOverlapOnAnyScreenShape) {
  const int savedW = Screen::width, savedH = Screen::height;
  Build("prefabs/level_hud.json");
  Find("/HUD/RotateTowardsEnemyButton")->SetActive(true);
  const char* parts[] = {"/HUD/Health/Plate",    "/HUD/ProgressBar",  "/HUD/Score/ScoreText",
                         "/HUD/Score/Star",      "/HUD/PauseButton",  "/HUD/ShootButton",
                         "/HUD/ReloadButton",    "/HUD/RotateTowardsEnemyButton", "/HUD/Ammo/Plate",
                         "/HUD/BossBar"};
  struct Shape { int w, h; };
  for (Shape shape : {Shape{1280, 720}, Shape{800, 600}, Shape{2560, 1080}, Shape{720, 1280}}) {
    Screen::width = shape.w;
    Screen::height = shape.h;
    const std::string at = std::to_string(shape.w) + "x" + std::to_string(shape.h) + ": ";
    const float line = static_cast<float>(shape.h * 2 / 100);
    std::vector<std::pair<std::string, Rect>> rects{{"frame-time line", Rect(0, shape.h - 1.3f * line, 10 * line, 1.3f * line)}};
    for (const char* path : parts) {
      Rect r = Find(path)->GetComponent<RectTransform>()->GetScreenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= shape.w && r.y + r.height <= shape.h) << at << path << " leaves the screen";
      EXPECT_GT(r.width, 20) << at << path << " squeezed to nothing";
      rects.emplace_back(path, r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const Rect &a = rects[i].second, &b = rects[j].second;
        bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        EXPECT_TRUE(apart) << at << rects[i].first << " overlaps " << rects[j].first;
      }
  }
  Screen::width = savedW;
  Screen::height = savedH;
}

}  // namespace
