// Level 3's boss fight as the game runs it, headless: the boss attacking on its island while
// the ride circles the basin (compare with BM_CourtyardStopChasingZombies/16), and the load
// of level 3 from the menu.
#include <benchmark/benchmark.h>


#include "HeadlessGame.h"
#include "LevelLoad.h"
#include "bosses/BossController.h"
#include "engine/nav/NavMeshService.h"
#include "level/GameController.h"

using namespace velmora;

namespace {

// Index of the waypoint of that name under the ride's path, or -1.
int WaypointIndex(const GameController& gc, const char* name) {
  for (size_t i = 0; i < gc.movementPointsList.size(); ++i)
    if (gc.movementPointsList[i] && gc.movementPointsList[i]->gameObject->name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

// One frame (1/30 s) of the boss fight: the entrance skipped, the boss out of the flood and
// fighting, the ride on its loop, a player who cannot be hurt. Counter: the median and 90th
// percentile frame, and how many attacks began during the run.
static void BM_BossFightOnTheLoop(benchmark::State& state) {
  HeadlessGame game;
  if (!game.StartLevel(3, state)) return;
  Engine& e = game.engine();
  GameObject* bossObject = e.Find("Boss");
  auto* gc = e.FindObjectOfType<GameController>();
  const int loopStart = gc ? WaypointIndex(*gc, "LoopNorth") : -1;
  if (!bossObject || loopStart < 0) {
    state.SkipWithError("level 3 has no boss or no loop");
    return;
  }
  bossObject->SetActive(true);
  bossObject->transform.SetPosition({0, 0, 66});
  e.Tick(HeadlessGame::DT);
  auto* boss = bossObject->GetComponent<BossController>();
  bossObject->SendMessage("StartAttack");
  gc->player->transform.SetPosition(gc->movementPointsList[loopStart]->position());
  gc->movementState = GameController::MOVEMENT_STATE::loop;
  gc->loopPointBegining = loopStart;
  gc->destPoint = loopStart + 1;
  int attacks = 0;
  auto before = boss->state;
  game.MeasureUnhurtFrames(state, [&] {
    if (boss->state == BossController::BOSS_STATE::attacking && before != boss->state) ++attacks;
    before = boss->state;
  });
  state.counters["attacks"] = attacks;
}
BENCHMARK(BM_BossFightOnTheLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_LoadLevelThree(benchmark::State& state) { MeasureLevelLoad(state, 3); }
BENCHMARK(BM_LoadLevelThree)->UseManualTime()->Unit(benchmark::kMillisecond);
