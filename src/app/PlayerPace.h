#pragma once
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"

namespace velmora {

// The eyes and thumbs of a first-time player, for the bot's --bot-skill player: how long a
// person takes to see something new, to turn the view onto it and to press a button, and how
// far the turn lands from where it was meant to. The delays and errors are drawn from the
// bot's own seeded source (never the game's), so a seeded run repeats exactly.
class PlayerPace {
 public:
  // Measured human figures; each comment says where the figure comes from.
  struct Figures {
    // Seconds from something new (an enemy waking, a projectile, a weak point) to the first
    // move toward it: a simple visual reaction is ~250 ms at the median, a choice among
    // several things on screen (Hick's law) adds ~50-150 ms.
    float reactionMean = 0.32f, reactionSpread = 0.05f, reactionMin = 0.25f, reactionMax = 0.45f;
    // Seconds before the eyes, and then the thumb, move on to the next target once one is
    // dealt with: a saccade's latency is 150-250 ms.
    float switchMean = 0.2f, switchSpread = 0.04f;
    // A turn of the view is an aimed movement: Fitts' law, MT = a + b log2(A / W + 1), with
    // the intercept and slope of thumb pointing on a phone's screen (published fits put a
    // near 0.1-0.3 s and b near 0.1-0.2 s per bit).
    float fittsA = 0.2f, fittsB = 0.15f;
    // A turn's first stroke lands a share of its size past (or short of) the target and a
    // little to the side: the endpoints of fast aimed movements spread in proportion to their
    // size (~10% of the distance). The view then settles by corrections.
    float overshootMean = 0.06f, overshootSpread = 0.1f, sidewaysSpread = 0.04f;
    // Where a settled aim rests on the target: Fitts' effective width is 4.133 standard
    // deviations, the spread that keeps ~96% of the aims on a target of that width.
    float restSpreadPerWidth = 1 / 4.133f;
    // Seconds between a stroke's end and the correction after it: the eye-hand feedback loop
    // takes 100-200 ms to see where the stroke landed.
    float correctionMean = 0.15f, correctionSpread = 0.03f;
    // Seconds from the crosshair seen on a target to the shoot tap: a go decision on a moment
    // the player is waiting for, quicker than a fresh reaction.
    float triggerMean = 0.2f, triggerSpread = 0.04f;
    // Seconds between taps while the crosshair stays on: finger-tapping tests reach 5-6 taps
    // a second at full effort; a thumb on a button while the other one aims, about 4.
    float tapMean = 0.25f, tapSpread = 0.04f, tapMin = 0.17f;
    // Seconds the tapping goes on after the crosshair has left the target, before the player
    // sees it: one reaction to a change in what is watched.
    float stopTappingAfter = 0.2f;
    // Seconds from the empty magazine to the reload tap: seeing the count at zero (a
    // reaction) and moving the thumb to the reload button (a Fitts movement).
    float reloadMean = 0.6f, reloadSpread = 0.12f;
    // World units within which an enemy out of sight is heard (steps, a growl, the blow of one
    // at arm's length) and so noticed.
    float hearingRange = 4;
    // The look around at a stop with nobody in sight: degrees to each side, and the seconds
    // each look rests (fixations in scene viewing last 250-330 ms).
    float lookAroundDegrees = 50, lookFixation = 0.3f;
  };

  PlayerPace(uint64_t seed, Figures figures);
  explicit PlayerPace(uint64_t seed) : PlayerPace(seed, Figures()) {}

  // A normal draw, cut to [lo, hi].
  double Normal(double mean, double spread, double lo, double hi);
  double Reaction();
  double ReloadDelay();
  double TriggerDelay();
  double TapInterval();

  // The turn of the view (degrees: x yaw to the right, y pitch down) to make in the frame
  // from `now` to `now + dt`, toward a target `error` degrees off the view's centre and
  // `widthDegrees` wide. A new `target` starts with a switch pause; each stroke is timed by
  // Fitts' law along a minimum-jerk curve, lands off the target by the figures' errors, and
  // is followed by a correction pause and the next stroke.
  Vector2 Turn(double now, double dt, Vector2 error, float widthDegrees, const void* target);
  // Nothing to turn to: the next target starts afresh.
  void Rest() { target_ = nullptr; }

  Figures figures;

 private:
  Random random_;
  const void* target_ = nullptr;
  double strokeStart_ = 0, strokeTime_ = 0;  // seconds; strokeTime_ 0: no stroke under way
  double pauseUntil_ = 0;
  Vector2 offset_;                            // where the stroke lands, from the target, degrees
};

}  // namespace velmora
