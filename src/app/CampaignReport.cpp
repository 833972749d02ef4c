#include "app/CampaignReport.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/AutoplayBot.h"
#include "engine/core/Engine.h"
#include "level/ScoreController.h"
#include "player/HealthController.h"

namespace velmora {

CampaignReport::Row* CampaignReport::RowFor(int level, const AutoplayBot& bot) {
  for (Row& r : rows)
    if (r.level == level) return &r;
  Row& r = rows.emplace_back();
  r.level = level;
  r.advertsAtStart = bot.advertsWatched;
  r.retriesAtStart = bot.retriesTapped;
  return &r;
}

void CampaignReport::Observe(Engine& e, const AutoplayBot& bot, double frameMs) {
  const auto wall = std::chrono::steady_clock::now();
  const double gameStep = lastGameTime_ ? e.time.time - *lastGameTime_ : 0;
  const double wallStep = lastWall_ ? std::chrono::duration<double>(wall - *lastWall_).count() : 0;
  lastGameTime_ = e.time.time;
  lastWall_ = wall;
  // The menu (build index 0) belongs to no level.
  const ScoreController* score = e.activeSceneIndex >= 1 ? e.FindObjectOfType<ScoreController>() : nullptr;
  if (!score) return;
  Row& row = *RowFor(e.activeSceneIndex, bot);
  if (row.ended) return;
  row.gameSeconds += gameStep;
  row.wallSeconds += wallStep;
  row.frames.Add(frameMs);
  row.revives = bot.advertsWatched - row.advertsAtStart;
  row.retries = bot.retriesTapped - row.retriesAtStart;
  // In the frame a scene has replaced another, the bot's outcome is still the last scene's; it
  // looks afresh before the next frame.
  const bool freshScene = e.sceneLoads != sceneLoadsSeen_;
  sceneLoadsSeen_ = e.sceneLoads;
  if (freshScene) return;
  // The attempt's figures as they stand (a run that runs out of frames shows them as they
  // were); a win closes the row with its end panel's.
  row.score = score->actualScore;
  row.enemiesDefeated = score->enemiesDefeated;
  // A killing blow can take health below zero; what is left is none.
  if (const auto* health = e.FindObjectOfType<HealthController>()) row.healthLeft = std::max(0, health->totalHealth);
  if (bot.levelEnd() == AutoplayBot::LEVEL_END::none) return;
  const bool won = bot.levelEnd() == AutoplayBot::LEVEL_END::won;
  row.outcome = won ? "won" : "lost";
  row.ended = won;
}

std::string CampaignReport::Table(const char* outcome) const {
  std::string out =
      "level\toutcome\tscore\tenemies defeated\thealth left\trevives\tretries\tgame s\twall s\t"
      "frame ms p50\tp90\tp99\tmax\n";
  Row total;
  total.outcome = outcome;
  for (const Row& r : rows) {
    out += fmt::format("level {}\t{}\t{}\t{}\t{}\t{}\t{}\t{:.2f}\t{:.3f}\t{:.3f}\t{:.3f}\t{:.3f}\t{:.3f}\n", r.level,
                       r.outcome, r.score, r.enemiesDefeated, r.healthLeft, r.revives, r.retries, r.gameSeconds,
                       r.wallSeconds, r.frames.Percentile(50), r.frames.Percentile(90), r.frames.Percentile(99),
                       r.frames.Percentile(100));
    total.score += r.score;
    total.enemiesDefeated += r.enemiesDefeated;
    total.healthLeft += r.healthLeft;
    total.revives += r.revives;
    total.retries += r.retries;
    total.gameSeconds += r.gameSeconds;
    total.wallSeconds += r.wallSeconds;
  }
  // The percentiles of all the levels' frames together are not kept: the totals leave them out.
  out += fmt::format("total\t{}\t{}\t{}\t{}\t{}\t{}\t{:.2f}\t{:.3f}\n", total.outcome, total.score,
                     total.enemiesDefeated, total.healthLeft, total.revives, total.retries, total.gameSeconds,
                     total.wallSeconds);
  return out;
}

}  // namespace velmora
