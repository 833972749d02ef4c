#pragma once
#include <initializer_list>
#include <vector>

namespace synth {

// A breakpoint envelope: straight lines between (time, value) points, held past both ends.
// Pitch, loudness and filter sweeps of the recipes read like their sketch on paper.
class Curve {
 public:
  struct Point {
    float t, v;
  };
  Curve(std::initializer_list<Point> points) : points_(points) {}
  explicit Curve(float constant) : points_{{0, constant}} {}

  float At(float t) const {
    if (points_.empty()) return 0;
    if (t <= points_.front().t) return points_.front().v;
    for (size_t i = 1; i < points_.size(); ++i)
      if (t < points_[i].t) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        float f = (t - a.t) / (b.t - a.t);
        return a.v + (b.v - a.v) * f;
      }
    return points_.back().v;
  }
  float End() const { return points_.empty() ? 0 : points_.back().t; }

 private:
  std::vector<Point> points_;
};

}  // namespace synth
