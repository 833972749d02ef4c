#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace velmora {

using Clock = std::chrono::steady_clock;

// A measured span in milliseconds.
inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The p-th percentile (0 to 100) of the samples, nearest rank; 0 for none.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p / 100 * static_cast<double>(v.size() - 1) + 0.5)];
}

// Times one chase frame per iteration of `fight` (anything with Frame() in milliseconds and
// Walking()), then sets the chase counters: the median and 90th percentile frame, the median
// per agent, and how many walk on average.
template <class Fight>
void MeasureChaseFrames(benchmark::State& state, Fight& fight, int agents) {
  std::vector<double> frames;
  int walking = 0;
  for (auto _ : state) {
    double ms = fight.Frame();
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
    walking += fight.Walking();
  }
  double p50 = Percentile(frames, 50);
  state.counters["p50_ms"] = p50;
  state.counters["p90_ms"] = Percentile(frames, 90);
  state.counters["us_per_zombie"] = p50 * 1000 / agents;
  state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(std::max<size_t>(frames.size(), 1));
}

}  // namespace velmora
