#pragma once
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

}  // namespace velmora
