#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmora {

// Frame times for the percentiles that --stats prints, in a fixed-size histogram: a session of
// any length takes the same memory. Buckets grow by 0.5% from 1 microsecond to 100 seconds, so
// a percentile is within 0.5% of the sample it stands for; the slowest frame is kept exactly.
class FrameStats {
 public:
  void Add(double milliseconds) {
    ++count_;
    max_ = count_ == 1 ? milliseconds : std::max(max_, milliseconds);
    min_ = count_ == 1 ? milliseconds : std::min(min_, milliseconds);
    ++buckets_[Bucket(milliseconds)];
  }
  size_t count() const { return count_; }
  // The p-th percentile (0..100) by nearest rank; 0 when no frame ran.
  double Percentile(double p) const {
    if (count_ == 0) return 0;
    uint64_t rank = static_cast<uint64_t>(std::clamp(std::ceil(p / 100.0 * count_), 1.0, double(count_)));
    if (rank == count_) return max_;
    uint64_t seen = 0;
    for (size_t i = 0; i < BUCKETS; ++i) {
      seen += buckets_[i];
      if (seen >= rank) return i == 0 ? min_ : std::clamp(Middle(i), min_, max_);
    }
    return max_;
  }

 private:
  static constexpr double LOWEST = 1e-3;  // milliseconds
  static constexpr double GROWTH = 1.005;
  static constexpr size_t BUCKETS = 3694;  // LOWEST * GROWTH^BUCKETS > 100 s
  static size_t Bucket(double ms) {
    if (!(ms > LOWEST)) return 0;
    double i = std::log(ms / LOWEST) / std::log(GROWTH);
    return std::min(BUCKETS - 1, static_cast<size_t>(i) + 1);
  }
  // Bucket i holds (LOWEST * GROWTH^(i-1), LOWEST * GROWTH^i].
  static double Middle(size_t i) { return LOWEST * std::pow(GROWTH, double(i) - 0.5); }

  std::array<uint32_t, BUCKETS> buckets_{};
  uint64_t count_ = 0;
  double max_ = 0, min_ = 0;
};

}  // namespace velmora
