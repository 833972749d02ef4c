#include "app/PlayerPace.h"

#include <algorithm>
#include <cmath>

namespace velmora {

PlayerPace::PlayerPace(uint64_t seed, Figures f) : figures(f), random_(seed) {}

double PlayerPace::Normal(double mean, double spread, double lo, double hi) {
  // Box-Muller; the uniform draw includes 0, which the logarithm cannot take.
  double u = std::max(static_cast<double>(random_.value()), 1e-9);
  double v = random_.value();
  double z = std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
  return std::clamp(mean + spread * z, lo, hi);
}

double PlayerPace::Reaction() {
  return Normal(figures.reactionMean, figures.reactionSpread, figures.reactionMin, figures.reactionMax);
}

double PlayerPace::ReloadDelay() {
  return Normal(figures.reloadMean, figures.reloadSpread, figures.reloadMean / 2, figures.reloadMean * 2);
}

double PlayerPace::TriggerDelay() {
  return Normal(figures.triggerMean, figures.triggerSpread, figures.triggerMean / 2, figures.triggerMean * 2);
}

double PlayerPace::TapInterval() {
  return Normal(figures.tapMean, figures.tapSpread, figures.tapMin, figures.tapMean * 2);
}

Vector2 PlayerPace::Turn(double now, double dt, Vector2 error, float widthDegrees, const void* target) {
  const Figures& f = figures;
  if (target != target_) {
    // From one target to the next the eyes move first; from rest the reaction that found the
    // target was the wait.
    pauseUntil_ = target_ ? now + Normal(f.switchMean, f.switchSpread, f.switchMean / 2, f.switchMean * 2) : now;
    target_ = target;
    strokeTime_ = 0;
  }
  if (now < pauseUntil_) return {};
  const float width = std::max(widthDegrees, 0.5f);
  if (strokeTime_ <= 0) {
    const float size = error.magnitude();
    strokeStart_ = now;
    strokeTime_ = f.fittsA + f.fittsB * std::log2(size / width + 1);
    const Vector2 along = size > 1e-3f ? error / size : Vector2(1, 0);
    const Vector2 side(-along.y, along.x);
    const double rest = f.restSpreadPerWidth * width;
    offset_ = along * static_cast<float>(size * Normal(f.overshootMean, f.overshootSpread, -0.3, 0.4)) +
              side * static_cast<float>(size * Normal(0, f.sidewaysSpread, -0.15, 0.15)) +
              Vector2(static_cast<float>(Normal(0, rest, -2 * rest, 2 * rest)),
                      static_cast<float>(Normal(0, rest, -2 * rest, 2 * rest)));
  }
  // The minimum-jerk curve of a reaching movement: the share of the stroke done by a share
  // of its time. This frame makes its part of what is left, so a target that moves is followed.
  auto done = [](double t) { return t * t * t * (10 - 15 * t + 6 * t * t); };
  const double t0 = std::clamp((now - strokeStart_) / strokeTime_, 0.0, 1.0);
  const double t1 = std::clamp((now + dt - strokeStart_) / strokeTime_, 0.0, 1.0);
  const double left = 1 - done(t0);
  const float share = left > 1e-9 ? static_cast<float>((done(t1) - done(t0)) / left) : 1;
  if (t1 >= 1) {
    strokeTime_ = 0;
    pauseUntil_ = now + dt + Normal(f.correctionMean, f.correctionSpread, f.correctionMean / 2, f.correctionMean * 2);
  }
  return (error + offset_) * share;
}

}  // namespace velmora
