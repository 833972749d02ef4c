// The --stats percentiles from a histogram of fixed size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/FrameStats.h"

using velmora::FrameStats;

TEST(FrameStats, PercentilesStayWithinHalfAPercentOfTheExactOnesAndTheMaxIsExact) {
  FrameStats none;
  EXPECT_EQ(none.Percentile(50), 0);

  std::mt19937 random(11);
  std::lognormal_distribution<double> frameMs(1.5, 0.6);  // a few ms, a long slow tail
  std::vector<double> all;
  FrameStats stats;
  for (int i = 0; i < 200000; ++i) {
    double ms = i == 777 ? 2500.0 : frameMs(random);  // one stall
    all.push_back(ms);
    stats.Add(ms);
  }
  std::sort(all.begin(), all.end());
  for (double p : {1.0, 50.0, 90.0, 99.0, 99.9}) {
    double exact = all[static_cast<size_t>(std::ceil(p / 100 * all.size())) - 1];
    EXPECT_NEAR(stats.Percentile(p), exact, exact * 0.005) << "p" << p;
  }
  EXPECT_EQ(stats.Percentile(100), 2500.0);
  EXPECT_EQ(stats.count(), all.size());

  FrameStats one;
  one.Add(0.0);  // a frame too quick to measure
  one.Add(7.25);
  EXPECT_EQ(one.Percentile(50), 0.0);
  EXPECT_EQ(one.Percentile(100), 7.25);
}
