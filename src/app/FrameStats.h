#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace velmora {

// Wall-clock time of every frame, for the percentiles that --stats prints.
class FrameStats {
 public:
  void Add(double milliseconds) { samples_.push_back(milliseconds); }
  size_t count() const { return samples_.size(); }
  // The p-th percentile (0..100) by nearest rank; 0 when no frame ran.
  double Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    size_t rank = static_cast<size_t>(std::clamp(p / 100.0 * s.size(), 1.0, double(s.size())));
    return s[rank - 1];
  }

 private:
  std::vector<double> samples_;
};

}  // namespace velmora
