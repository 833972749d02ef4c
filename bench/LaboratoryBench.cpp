// The laboratory's set pieces as the game runs them, headless: the elevator horde of level 4
// with its four enemies out, and level 5's final boss waiting at home with a full capsule
// wave alive (compare both with BM_CourtyardStopChasingZombies/16 of the same run); the
// loads of levels 4 and 5 from the menu.
#include <benchmark/benchmark.h>

#include <functional>

#include "HeadlessGame.h"
#include "LevelLoad.h"
#include "bosses/CriticalPoint.h"
#include "bosses/FinalBossController.h"
#include "bosses/HordeLockPoint.h"
#include "enemies/EnemyBehaviour.h"
#include "level/GameController.h"
#include "player/HealthController.h"

using namespace velmora;

namespace {

// Frames until the condition holds, with the player unhurt; false after `seconds`.
bool RunUntil(Engine& e, const std::function<bool()>& done, double seconds) {
  auto* health = e.FindObjectOfType<HealthController>();
  for (double t = 0; t < seconds; t += HeadlessGame::DT) {
    if (done()) return true;
    if (health) health->isInvulnerable = true;
    e.Tick(HeadlessGame::DT);
  }
  return done();
}

int Alive(Engine& e, bool EnemyBehaviour::*mark) {
  int n = 0;
  for (EnemyBehaviour* x : e.FindObjectsOfType<EnemyBehaviour>())
    if (x->*mark && x->health > 0) ++n;
  return n;
}

}  // namespace

// One frame (1/30 s) of the elevator horde: the ride taken straight to the car, the horde let
// in until its four are out, then nobody killed, so the four chase and strike at the doors.
static void BM_ElevatorHorde(benchmark::State& state) {
  HeadlessGame game;
  if (!game.StartLevel(4, state)) return;
  Engine& e = game.engine();
  auto* gc = e.FindObjectOfType<GameController>();
  auto* horde = e.FindObjectOfType<HordeLockPoint>();
  GameObject* car = e.Find("/Path/Elevator");
  if (!gc || !horde || !car) {
    state.SkipWithError("level 4 has no elevator horde");
    return;
  }
  gc->movementState = GameController::MOVEMENT_STATE::shoot;
  gc->player->transform.SetPosition(car->transform.position());
  if (!RunUntil(e, [&] { return horde->currentEnemies >= horde->maxEnemies; }, 20)) {
    state.SkipWithError("the horde did not come");
    return;
  }
  int alive = 0;
  game.MeasureUnhurtFrames(state, [&] { alive = Alive(e, &EnemyBehaviour::isHorde); });
  state.counters["alive"] = alive;
}
BENCHMARK(BM_ElevatorHorde)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the final boss at home with its first wave's four enemies alive: the entrance
// skipped, the player at the arena's stop, the first target hit as it shows.
static void BM_FinalBossWithAWaveAlive(benchmark::State& state) {
  HeadlessGame game;
  if (!game.StartLevel(5, state)) return;
  Engine& e = game.engine();
  auto* gc = e.FindObjectOfType<GameController>();
  auto* boss = e.FindObjectOfType<FinalBossController>();
  GameObject* stop = e.Find("/Path/ArenaStop");
  if (!gc || !boss || !stop) {
    state.SkipWithError("level 5 has no final boss");
    return;
  }
  gc->movementState = GameController::MOVEMENT_STATE::shoot;
  gc->player->transform.SetPosition(stop->transform.position());
  boss->gameObject->SendMessage("StartAttack");
  using STATE = FinalBossController::BOSS_STATE;
  bool ok = RunUntil(e, [&] { return !e.FindObjectsOfType<CriticalPoint>().empty(); }, 6);
  if (ok) e.FindObjectsOfType<CriticalPoint>().front()->gameObject->SendMessage("StaggerDamage", 1);
  ok = ok && RunUntil(e, [&] { return boss->state == STATE::idle && Alive(e, &EnemyBehaviour::isSecondBossMinion) == 4; }, 30);
  if (!ok) {
    state.SkipWithError("the boss did not drop its wave");
    return;
  }
  int alive = 0;
  game.MeasureUnhurtFrames(state, [&] { alive = Alive(e, &EnemyBehaviour::isSecondBossMinion); });
  state.counters["alive"] = alive;
}
BENCHMARK(BM_FinalBossWithAWaveAlive)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_LoadLevelFour(benchmark::State& state) { MeasureLevelLoad(state, 4); }
BENCHMARK(BM_LoadLevelFour)->UseManualTime()->Unit(benchmark::kMillisecond);
static void BM_LoadLevelFive(benchmark::State& state) { MeasureLevelLoad(state, 5); }
BENCHMARK(BM_LoadLevelFive)->UseManualTime()->Unit(benchmark::kMillisecond);
