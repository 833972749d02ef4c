// The mix's output stage: loud passages are held under the ceiling, quiet ones pass with
// the make-up gain and nothing else, and the gain comes back after a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Limiter.h"

using namespace velmora;

namespace {

constexpr int kRate = 44100;

// Stereo frames of a sine of this amplitude (full scale 1), left and right alike.
std::vector<int16_t> Sine(float amplitude, float seconds, float hz = 440) {
  std::vector<int16_t> s;
  for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
    auto v = static_cast<int16_t>(std::lround(32767 * amplitude * std::sin(2 * 3.14159265f * hz * i / kRate)));
    s.push_back(v);
    s.push_back(v);
  }
  return s;
}
float Peak(const std::vector<int16_t>& s, size_t from = 0) {
  float p = 0;
  for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(s[i] / 32767.0f));
  return p;
}

TEST(LimiterTest, NoSampleOfALoudMixPassesTheCeilingAndAQuietOneOnlyTakesTheMakeupGain) {
  Limiter limiter(kRate, 2);
  const float ceiling = limiter.settings.ceiling, makeup = limiter.settings.makeupGain;
  // A gunshot and a growl at once, at full scale: well over the ceiling after the make-up.
  std::vector<int16_t> loud = Sine(1.0f, 0.3f, 180);
  std::vector<int16_t> growl = Sine(0.9f, 0.3f, 97);
  for (size_t i = 0; i < loud.size(); ++i)
    loud[i] = static_cast<int16_t>(std::clamp(loud[i] / 2 + growl[i] / 2, -32767, 32767));
  limiter.Process(loud.data(), loud.size() / 2);
  EXPECT_LE(Peak(loud), ceiling + 1e-4f) << "held under the ceiling";
  EXPECT_GT(Peak(loud), ceiling * 0.97f) << "and not squashed far below it";
  EXPECT_LT(limiter.gain(), 0.95f);

  // After two seconds of quiet the gain is back: a quiet passage is the input times the make-up.
  std::vector<int16_t> silence(2 * 2 * kRate, 0);
  limiter.Process(silence.data(), silence.size() / 2);
  EXPECT_EQ(limiter.gain(), 1.0f);
  std::vector<int16_t> quiet = Sine(0.25f, 0.2f), input = quiet;
  limiter.Process(quiet.data(), quiet.size() / 2);
  for (size_t i = 0; i < quiet.size(); ++i) ASSERT_NEAR(quiet[i], input[i] * makeup, 1.0f) << i;
}

TEST(LimiterTest, TheGainRecoversOverTheReleaseTime) {
  Limiter limiter(kRate, 2, {1.0f, 0.5f, 0.1f});
  std::vector<int16_t> burst = Sine(1.0f, 0.05f);
  limiter.Process(burst.data(), burst.size() / 2);
  ASSERT_NEAR(limiter.gain(), 0.5f, 0.02f);
  struct Step { float seconds, atLeast, atMost; };
  for (Step s : {Step{0.1f, 0.78f, 0.84f}, Step{0.3f, 0.97f, 1.0f}}) {
    Limiter copy = limiter;
    std::vector<int16_t> silence(static_cast<size_t>(2 * s.seconds * kRate), 0);
    copy.Process(silence.data(), silence.size() / 2);
    EXPECT_GE(copy.gain(), s.atLeast) << s.seconds;
    EXPECT_LE(copy.gain(), s.atMost) << s.seconds;
  }
}

}  // namespace
