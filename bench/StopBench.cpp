// Costs of a fight as the game runs it, headless: level 1 with every component, physics, the
// crowd and the animators, and N zombies chasing the player at the courtyard stop; and the
// load of level 1, navmesh included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "enemies/EnemyBehaviour.h"
#include "engine/content/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"
#include "level/GameController.h"
#include "level/WaypointBehaviour.h"
#include "player/HealthController.h"

using namespace velmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float DT = 1 / 30.0f;
// Frames of one wave: the zombies are put back where they started after this many, so a
// run of any length times the same mix of walking, crowding and striking.
constexpr int WAVE_FRAMES = 90;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p / 100 * static_cast<double>(v.size() - 1) + 0.5)];
}

// The program's engine, headless: the store in memory, the window's headless twin, then every
// game service and the content exactly as the program installs them.
class HeadlessGame {
 public:
  HeadlessGame() : saveDir_(fs::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()))) {
    options_.headless = true;
    options_.saveDir = saveDir_.string();
    engine_ = std::make_unique<Engine>(EngineOptions{});
    Engine& e = *engine_;
    auto* store = e.AddService<StoreService>(Store::Memory{});
    e.ProvideAs<Store>(&store->store);
    RenderService::Install(e);
    InstallGameServices(e, options_);
  }
  ~HeadlessGame() {
    engine_.reset();
    fs::remove_all(saveDir_);
  }

  Engine& engine() { return *engine_; }

  // The menu, whose managers wake in its first frame, as when the program starts.
  bool LoadMenu() {
    if (!engine_->LoadSceneImmediately(0)) return false;
    engine_->Tick(DT);
    return true;
  }
  bool LoadLevelOne() { return engine_->LoadSceneImmediately(1); }

  std::string LastError() const {
    for (auto it = engine_->log.lines().rbegin(); it != engine_->log.lines().rend(); ++it)
      if (it->level == Log::Level::Error) return it->text;
    return "no error logged";
  }

 private:
  fs::path saveDir_;
  CommandLine options_;
  std::unique_ptr<Engine> engine_;
};

// Level 1 ridden to its courtyard stop, the level's own enemies gone and N zombies from the
// prefab in their place: the stop's group, woken by the stop as the ride does, spread over
// the navmesh in the player's view (an unseen enemy would stand still), all chasing a player
// who cannot be hurt, so the fight never ends.
class CourtyardFight {
 public:
  explicit CourtyardFight(int zombies) {
    if (!game_.LoadMenu() || !game_.LoadLevelOne()) {
      error = "level 1 did not load: " + game_.LastError();
      return;
    }
    Engine& e = game_.engine();
    e.Tick(DT);
    for (EnemyBehaviour* enemy : e.FindObjectsOfType<EnemyBehaviour>()) e.Destroy(enemy->gameObject);
    stop_ = e.Find("/Path/Stop1_Courtyard") ? e.Find("/Path/Stop1_Courtyard")->GetComponent<WaypointBehaviour>()
                                            : nullptr;
    auto* controller = e.FindObjectOfType<GameController>();
    GameObject* player = e.FindWithTag("Player");
    if (!stop_ || !controller || !player || !player->GetComponent<HealthController>()) {
      error = "level 1 has no courtyard stop, GameController or player with health";
      return;
    }
    player->GetComponent<HealthController>()->isInvulnerable = true;
    stop_->enemyChildsList.clear();
    stop_->childCount = 0;

    for (int i = 0; i < 900 && controller->movementState != GameController::MOVEMENT_STATE::shoot; ++i) e.Tick(DT);
    if (controller->movementState != GameController::MOVEMENT_STATE::shoot) {
      error = "the ride did not stop at the courtyard";
      return;
    }
    std::vector<Vector3> spots = SpawnSpots(e, player->transform.position());
    if (static_cast<int>(spots.size()) < zombies) {
      error = "only " + std::to_string(spots.size()) + " places for zombies in view";
      return;
    }
    std::shuffle(spots.begin(), spots.end(), std::mt19937(7));
    PrefabRef zombie{PrefabAsset::Load("prefabs/zombie.json")};
    const Quaternion facingPlayer = player->transform.rotation() * Quaternion::Euler(0, 180, 0);
    for (int i = 0; i < zombies; ++i) {
      GameObject* z = Instantiate(zombie, spots[static_cast<size_t>(i)], facingPlayer, &stop_->transform());
      if (!z) {
        error = "the zombie prefab did not instantiate: " + game_.LastError();
        return;
      }
      stop_->enemyChildsList.emplace_back(z);
      ++stop_->childCount;
      zombies_.push_back(z);
      starts_.push_back(spots[static_cast<size_t>(i)]);
    }
    e.Tick(DT);  // their Start
    stop_->gameObject->SendMessage("ActivateEnemies");
  }

  // One frame of the fight; a new wave starts (untimed) every WAVE_FRAMES frames.
  double Frame() {
    if (frame_ > 0 && frame_ % WAVE_FRAMES == 0) Regroup();
    ++frame_;
    auto start = Clock::now();
    game_.engine().Tick(DT);
    return Milliseconds(Clock::now() - start);
  }

  // Zombies the crowd moves and zombies walking, for the report.
  int OnNavMesh() const {
    int n = 0;
    for (const Ref<GameObject>& z : zombies_)
      if (z) n += z->GetComponent<NavMeshAgent>()->isOnNavMesh;
    return n;
  }
  int Walking() const {
    int n = 0;
    for (const Ref<GameObject>& z : zombies_)
      if (z) n += z->GetComponent<NavMeshAgent>()->velocity.magnitude() > 0.5f;
    return n;
  }
  int Alive() const {
    return static_cast<int>(std::count_if(zombies_.begin(), zombies_.end(), [](const Ref<GameObject>& z) { return bool(z); }));
  }

  std::string error;

 private:
  // Navmesh points 0.8 m apart (a zombie is 0.8 m across), 4 to 24 m from the player and
  // inside the camera's view.
  static std::vector<Vector3> SpawnSpots(Engine& e, Vector3 player) {
    std::vector<Vector3> spots;
    auto* nav = e.GetService<NavMeshService>();
    Camera* cam = Camera::main();
    if (!nav || !cam) return spots;
    for (int i = -30; i <= 30; ++i)
      for (int j = -30; j <= 30; ++j) {
        const float x = 0.8f * static_cast<float>(i), z = 0.8f * static_cast<float>(j);
        Vector3 want = player + Vector3{x, 0, z}, onMesh;
        float distance = Vector3{x, 0, z}.magnitude();
        if (distance < 4 || distance > 24 || !nav->SamplePosition(want, 0.5f, onMesh)) continue;
        if (Vector3{onMesh.x - want.x, 0, onMesh.z - want.z}.magnitude() > 0.1f) continue;  // not inside a wall
        Vector3 view = cam->WorldToViewportPoint(onMesh + Vector3{0, 1, 0});
        if (view.z > 0 && view.x > 0.05f && view.x < 0.95f && view.y > 0.05f && view.y < 0.95f) spots.push_back(onMesh);
      }
    return spots;
  }

  // The next wave: every zombie back at its starting place, chasing again.
  void Regroup() {
    for (size_t i = 0; i < zombies_.size(); ++i)
      if (GameObject* z = zombies_[i].get()) z->transform.SetPosition(starts_[i]);
  }

  HeadlessGame game_;
  WaypointBehaviour* stop_ = nullptr;
  std::vector<Ref<GameObject>> zombies_;
  std::vector<Vector3> starts_;
  long frame_ = 0;
};

}  // namespace

// One frame (1/30 s) of the courtyard stop with N zombies chasing. Counters: the median and
// 90th percentile frame, the median per zombie, how many the crowd moves and how many walk.
static void BM_CourtyardStopChasingZombies(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  CourtyardFight fight(zombies);
  if (!fight.error.empty()) {
    state.SkipWithError(fight.error.c_str());
    return;
  }
  std::vector<double> frames;
  int walking = 0;
  for (auto _ : state) {
    double ms = fight.Frame();
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
    walking += fight.Walking();
  }
  if (fight.Alive() != zombies) state.SkipWithError("a zombie was lost during the run");
  double p50 = Percentile(frames, 50);
  state.counters["p50_ms"] = p50;
  state.counters["p90_ms"] = Percentile(frames, 90);
  state.counters["us_per_zombie"] = p50 * 1000 / zombies;
  state.counters["on_navmesh"] = fight.OnNavMesh();
  state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(std::max<size_t>(frames.size(), 1));
}
BENCHMARK(BM_CourtyardStopChasingZombies)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);

// Level 1 from the menu, as the level button loads it: the scene file and its prefabs built,
// every Awake run and the navmesh built. Counters: the median load and the navmesh's part.
static void BM_LoadLevelOne(benchmark::State& state) {
  HeadlessGame game;
  if (!game.LoadMenu()) {
    state.SkipWithError(("the menu did not load: " + game.LastError()).c_str());
    return;
  }
  auto* nav = game.engine().GetService<NavMeshService>();
  std::vector<double> loads, builds;
  for (auto _ : state) {
    int buildsBefore = nav->buildCount();
    auto start = Clock::now();
    bool loaded = game.LoadLevelOne();
    double ms = Milliseconds(Clock::now() - start);
    state.SetIterationTime(ms / 1000);
    if (!loaded || nav->buildCount() == buildsBefore || !nav->hasNavMesh()) {
      state.SkipWithError(("level 1 did not load: " + game.LastError()).c_str());
      break;
    }
    loads.push_back(ms);
    builds.push_back(nav->lastBuildMilliseconds());
    state.PauseTiming();
    game.LoadMenu();  // back to where the button is
    state.ResumeTiming();
  }
  state.counters["p50_ms"] = Percentile(loads, 50);
  state.counters["first_ms"] = loads.empty() ? 0 : loads.front();
  state.counters["navmesh_ms"] = Percentile(builds, 50);
}
BENCHMARK(BM_LoadLevelOne)->UseManualTime()->Unit(benchmark::kMillisecond);
