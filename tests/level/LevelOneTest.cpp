// Level 1 as the program loads it: the ride leaves the first waypoint, reaches the first stop
// and holds there; every stop's group stands on the navmesh, ahead of the stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "level/GameController.h"
#include "level/WaypointBehaviour.h"
#include "player/FirstPersonController.h"
#include "player/FixedTouchField.h"
#include "player/VirtualInputController.h"
#include "scene/GameSceneFixture.h"

using namespace velmora;
using namespace velmora::test;
using STATE = GameController::MOVEMENT_STATE;

namespace {

// Level 1 with the services the ride and its stops need, and no more.
class LevelOneTest : public SceneFixture {
 protected:
  LevelOneTest() {
    InstallLevelServices(engine);
  }
};

TEST_F(LevelOneTest, TheRideGoesFromTheStartToTheFirstStopAndHolds) {
  ASSERT_TRUE(LoadScene(1));
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  GameObject* player = engine.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  GameObject* stop = engine.Find("/Path/Stop1_Courtyard");
  ASSERT_NE(stop, nullptr);
  // The HUD's drag area feeds the player's look; its bar shows the progress.
  auto* touchField = player->GetComponent<VirtualInputController>()->TouchField.get();
  ASSERT_NE(touchField, nullptr);
  EXPECT_EQ(touchField->gameObject, engine.Find("/HUD/TouchField"));
  ASSERT_TRUE(gc->progressFill);

  double arrivedAt = -1;
  while (engine.time.time < 20) {
    Frame();
    if (arrivedAt < 0 && gc->movementState == STATE::shoot) arrivedAt = engine.time.time;
  }
  ASSERT_GT(arrivedAt, 0) << "never stopped";
  // 20 units at 1.8 units per second, less the half unit of arrival.
  EXPECT_NEAR(arrivedAt, (20 - 0.5) / 1.8, 0.2);
  EXPECT_EQ(gc->movementState, STATE::shoot);
  EXPECT_EQ(gc->destPoint, 3);
  EXPECT_EQ(gc->waypointsReached, 2);
  EXPECT_FLOAT_EQ(gc->progressFill->fillAmount, 2 / (gc->totalWaypoints - 1));
  EXPECT_LT(Vector3::Distance(player->transform.position(), stop->transform.position()), 0.5f);
  // Looking on along the path, the camera level with the street.
  GameObject* next = engine.Find("/Path/CourtyardExit");
  Vector3 ahead = (next->transform.position() - player->transform.position()).normalized();
  EXPECT_GT(Vector3::Dot(player->transform.forward(), ahead), 0.999f);
  auto* fps = player->GetComponent<FirstPersonController>();
  ASSERT_TRUE(fps->m_Camera);
  EXPECT_EQ(fps->m_Camera->gameObject->transform.parent(), &player->transform);
  for (const auto& line : engine.log.lines()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

// The stops in ride order, the gentle ones first and the hall's four last; each group stands on
// the navmesh where the view at its stop (along the path to the next waypoint) sees it.
TEST_F(LevelOneTest, EachStopsGroupStandsOnTheNavmeshAheadOfItsStop) {
  ASSERT_TRUE(LoadScene(1));
  Frame();
  struct Stop { std::string name; Vector3 at, ahead; std::vector<EnemyBehaviour*> enemies; };
  std::vector<Stop> stops;
  Transform& path = engine.Find("/Path")->transform;
  auto children = path.children();
  for (size_t i = 0; i + 1 < children.size(); ++i) {
    auto* waypoint = children[i]->gameObject->GetComponent<WaypointBehaviour>();
    if (!waypoint || !waypoint->isLocked) continue;
    Stop stop{children[i]->gameObject->name, children[i]->position(), {}, {}};
    stop.ahead = children[i + 1]->position() - stop.at;
    stop.ahead.y = 0;
    stop.ahead = stop.ahead.normalized();
    for (Transform* c : children[i]->children())
      if (auto* enemy = c->gameObject->GetComponent<EnemyBehaviour>()) stop.enemies.push_back(enemy);
    stops.push_back(stop);
  }
  ASSERT_EQ(stops.size(), 5u);
  const std::vector<std::pair<std::string, size_t>> expected = {{"Stop1_Courtyard", 2}, {"Stop2_BackStreet", 3},
      {"Stop3_Yard", 3}, {"Stop4_NorthStreet", 3}, {"Stop5_Hall", 4}};
  for (size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].name, expected[i].first);
    EXPECT_EQ(stops[i].enemies.size(), expected[i].second) << stops[i].name;
    for (EnemyBehaviour* enemy : stops[i].enemies) {
      Vector3 to = enemy->transform().position() - stops[i].at;
      to.y = 0;
      EXPECT_GT(Vector3::Dot(to.normalized(), stops[i].ahead), 0.75f) << stops[i].name << "/" << enemy->gameObject->name << ": out of the view";
      auto* agent = enemy->GetComponent<NavMeshAgent>();
      ASSERT_NE(agent, nullptr);
      EXPECT_TRUE(agent->isOnNavMesh) << stops[i].name << "/" << enemy->gameObject->name;
    }
  }
  // The north street's stop is a gentle one: three slow walkers, each at its own pace and distance.
  std::vector<float> speeds, distances;
  for (EnemyBehaviour* enemy : stops[3].enemies) {
    EXPECT_GE(enemy->chaseSpeed, 1.3f);
    EXPECT_LE(enemy->chaseSpeed, 1.6f);
    speeds.push_back(enemy->chaseSpeed);
    distances.push_back(Vector3::Distance(enemy->transform().position(), stops[3].at));
  }
  std::sort(speeds.begin(), speeds.end());
  std::sort(distances.begin(), distances.end());
  for (size_t i = 1; i < speeds.size(); ++i) {
    EXPECT_GT(speeds[i] - speeds[i - 1], 0.05f) << "staggered speeds";
    EXPECT_GT(distances[i] - distances[i - 1], 2.0f) << "staggered distances";
  }
}

TEST_F(LevelOneTest, ARevivePutsTheHudsBannerUpForAMoment) {
  AnimationService::Install(engine);
  ASSERT_TRUE(LoadScene(1));
  auto* gc = engine.FindObjectOfType<GameController>();
  ASSERT_NE(gc, nullptr);
  GameObject* banner = engine.Find("/HUD/ReviveBanner/Banner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(gc->reviveAnimator) << "the level wires the HUD's banner to its GameController";
  Frame(30);
  EXPECT_FALSE(banner->activeInHierarchy());
  gc->LoseGame();
  Frame();
  gc->gameObject->SendMessage("Revive");
  Frame(10);
  EXPECT_TRUE(banner->activeInHierarchy()) << "the banner pops up on the revive";
  Frame(90);
  EXPECT_FALSE(banner->activeInHierarchy()) << "and goes again";
}

}  // namespace
