// A long session in one process: level 1 loaded and played by the bot a hundred times, with
// the heap and the resident memory sampled after each run. What a level leaves behind grows
// a session for as long as it lasts; after the first run (caches filled, buffers at their
// size) the growth must stay under a megabyte.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/store/StoreService.h"

using namespace velmora;

namespace {

struct Sample {
  double heapBytes;
  double residentBytes;
};

// The resident size is read after the allocator has handed its free pages back: what stays
// resident is then what the process holds, not where the allocator's high-water mark fell.
Sample Measure() {
  malloc_trim(0);
  struct mallinfo2 m = mallinfo2();
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return {double(m.uordblks + m.hblkhd), double(resident) * double(sysconf(_SC_PAGESIZE))};
}

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

}  // namespace

TEST(Soak, AHundredLevelsPlayedInOneProcessGrowTheHeapAndRssByUnderAMegabyte) {
  // The sanitizer's allocator keeps freed memory in quarantine: its heap says nothing here.
  if (UnderSanitizer()) GTEST_SKIP() << "heap figures mean nothing under AddressSanitizer";
  constexpr int RUNS = 100;
  constexpr float DT = 1 / 30.0f;
  CommandLine options;
  options.headless = true;
  options.autoplay = true;
  options.level = 1;
  EngineOptions eo;
  eo.headless = true;
  eo.seed = 1;
  Engine e(eo);
  auto* store = e.AddService<StoreService>(Store::Memory{});
  e.ProvideAs<Store>(&store->store);
  RenderService::Install(e);
  InstallGameServices(e, options);
  ASSERT_TRUE(e.LoadSceneImmediately(0));
  FrameStats frames;  // as the program keeps them

  std::vector<Sample> samples;
  int won = 0;
  for (int run = 0; run < RUNS; ++run) {
    // As --level does: the menu's managers stay, the level replaces the rest at the end of
    // the frame; the bot starts on the fresh level.
    const int loads = e.sceneLoads;
    e.LoadScene(1);
    e.Tick(DT);
    ASSERT_EQ(e.sceneLoads, loads + 1) << "run " << run;
    AutoplayBot bot(e, true);
    for (int frame = 0; frame < 6000; ++frame) {
      bot.BeforeFrame();
      if (bot.levelEnd() != AutoplayBot::LEVEL_END::none) break;
      auto start = std::chrono::steady_clock::now();
      e.Tick(DT);
      frames.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    won += bot.levelEnd() == AutoplayBot::LEVEL_END::won;
    samples.push_back(Measure());
  }
  for (int run : {0, 1, 9, 24, 49, 74, 99})
    std::printf("after run %3d: heap %8.1f KB, resident %8.1f KB\n", run + 1, samples[run].heapBytes / 1024,
                samples[run].residentBytes / 1024);
  const double heapGrowth = samples.back().heapBytes - samples.front().heapBytes;
  const double rssGrowth = samples.back().residentBytes - samples.front().residentBytes;
  std::printf("growth after the first run: heap %.1f KB, resident %.1f KB; %d of %d runs won, %zu frames\n",
              heapGrowth / 1024, rssGrowth / 1024, won, RUNS, frames.count());
  EXPECT_LT(heapGrowth, 1024.0 * 1024) << "heap";
  EXPECT_LT(rssGrowth, 1024.0 * 1024) << "resident memory";
  EXPECT_GT(won, RUNS / 2) << "the runs played the level through";
}
