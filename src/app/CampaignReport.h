#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameStats.h"

namespace velmora {

class AutoplayBot;
class Engine;

// What --stats prints of a campaign: a row per level played (how it ended, the score, the
// enemies defeated, the health left, the revives and retries it took, its game and wall time
// and its frame times), then the totals. Fed once after every frame.
class CampaignReport {
 public:
  struct Row {
    int level = 0;
    const char* outcome = "out of time";  // until the level is won or lost
    int score = 0;
    int enemiesDefeated = 0;
    int healthLeft = 0;
    int revives = 0;            // adverts watched for a second chance
    int retries = 0;
    double gameSeconds = 0;     // every attempt, up to the win panel
    double wallSeconds = 0;
    FrameStats frames;          // the frames' work, milliseconds
    bool ended = false;         // won: nothing more is counted
    int advertsAtStart = 0, retriesAtStart = 0;
  };

  // After each frame: `frameMs` is the work that frame took.
  void Observe(Engine& e, const AutoplayBot& bot, double frameMs);
  // The table, tab separated, with its header and a totals line showing `outcome`, the
  // campaign's own.
  std::string Table(const char* outcome) const;

  std::vector<Row> rows;

 private:
  Row* RowFor(int level, const AutoplayBot& bot);
  int sceneLoadsSeen_ = 0;
  std::optional<double> lastGameTime_;
  std::optional<std::chrono::steady_clock::time_point> lastWall_;
};

}  // namespace velmora
