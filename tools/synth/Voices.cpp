/*
 * Sounds are computed sample by sample into fresh buffers, mostly as an oscillator or noise source
 * through filters and a loudness curve. Some functions return that buffer; the Add functions mix
 * theirs into the caller's buffer at a time offset, so calls layer up. ShapedNoise and Tone supply
 * the layers for most of the clicks and drums. Oscillators and filters are locals, so the caller's
 * Rng is what carries over between calls, and adding or reordering draws changes the sounds made
 * after them.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

#include "Oscillator.h"
#include "SmoothNoise.h"
#include "Svf.h"

namespace synth {

namespace {
constexpr int kControlRate = 16;  // filters re-tune every 16 samples; sweeps stay smooth
}

Buffer CreatureVoice::Render(Rng& rng) const {
  Buffer out = Silence(seconds);
  Oscillator throat(rng.Uniform()), rattle(rng.Uniform());
  SmoothNoise wander(rng, 5.0f), wobble(rng, 13.0f), flutterA(rng, flutterRate), flutterB(rng, flutterRate * 0.41f);
  Svf f1, f2, f3;
  OnePole soften;
  soften.Set(3200);
  OnePole breathColour;
  breathColour.Set(1800);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // True at sample 0 too, so the filters are tuned before first use; an untuned Svf has zero
    // coefficients and its band output stays silent.
    if (i % kControlRate == 0) {
      f1.Set(formant1.At(t), formantQ);
      f2.Set(formant2.At(t), formantQ * 1.2f);
      f3.Set(formant3.At(t), formantQ * 1.5f);
    }
    float f0 = pitch.At(t) * (1.0f + jitter * (0.7f * wander.Next() + 0.3f * wobble.Next()));
    float buzz = 0.75f * throat.Saw(f0) + subharmonic * 0.6f * rattle.Square(f0 * 0.5f, 0.35f);
    // The flutter gates the throat in uneven pulses: the difference between a hum and a growl.
    float gate = 0.5f + 0.5f * (0.65f * flutterA.Next() + 0.35f * flutterB.Next());
    // The gate ducks only the buzz, so breath fills the gaps. With flutter 0.5 and a gate of 1 the
    // buzz drops to half.
    float src = soften.Low(buzz) * (1.0f - flutter * gate) + breath * breathColour.Low(rng.Bipolar()) * 2.0f;
    // An Svf band output peaks at a gain equal to its Q, so the formants tower over the 0.04 of
    // unfiltered source.
    float y = f1.Band(src) * 1.0f + f2.Band(src) * 0.6f + f3.Band(src) * 0.28f + src * 0.04f;
    out[i] = y * loudness.At(t);
  }
  // Levelling must precede saturation, or the effect of drive would vary with formant Q and
  // loudness.
  Normalize(out, 0.6f);
  Saturate(out, drive);
  return out;
}

Buffer ShapedNoise(float seconds, Rng& rng, const Curve& cutoffHz, const Curve& loudness, float q, FilterMode mode) {
  Buffer out = Silence(seconds);
  Svf f;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    if (i % kControlRate == 0) f.Set(cutoffHz.At(t), q);
    // Process advances the filter state, so call it once per sample and pick from its outputs;
    // calling Low and then Band would step the filter twice.
    Svf::Out o = f.Process(rng.Bipolar());
    // Dividing by q cancels the band output's resonant gain: q = 3 peaks at 3 and comes out at 1.
    // The floor of 0.5 limits the boost at low q to double.
    float y = mode == FilterMode::low ? o.low : mode == FilterMode::band ? o.band / std::max(q, 0.5f) : o.high;
    out[i] = y * loudness.At(t);
  }
  return out;
}

Buffer Tone(float seconds, Wave wave, const Curve& hz, const Curve& loudness, float brightness) {
  Buffer out = Silence(seconds);
  Oscillator osc;
  OnePole lp;
  lp.Set(brightness);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float f = hz.At(t);
    float v = 0;
    switch (wave) {
      // Only the frequency is passed in; the oscillator keeps its own phase, so a moving pitch
      // bends without jumps.
      case Wave::sine: v = osc.Sine(f); break;
      case Wave::saw: v = lp.Low(osc.Saw(f)); break;
      case Wave::square: v = lp.Low(osc.Square(f)); break;
      case Wave::triangle: v = osc.Triangle(f); break;
    }
    out[i] = v * loudness.At(t);
  }
  return out;
}

void AddMetalHit(Buffer& b, float atSeconds, float baseHz, float ringSeconds, float gain, Rng& rng,
                 float brightness) {
  // Mode ratios of a struck free bar, spread a little so no two hits ring alike.
  static const float kRatios[] = {1.0f, 2.76f, 5.40f, 8.93f, 13.34f, 18.64f, 3.17f, 6.21f};
  Buffer hit = Silence(ringSeconds * 1.2f + 0.05f);
  for (int k = 0; k < 8; ++k) {
    float f = baseHz * kRatios[k] * (1.0f + 0.012f * rng.Bipolar());
    // Partials this close to half the sample rate would risk aliasing. Skipping one also skips its
    // amplitude and phase draws, so baseHz can shift the random sequence that follows.
    if (f > 0.45f * kSampleRate) continue;
    // Brightness flattens the roll-off: before the random factor, the eighth partial has about
    // 0.10 of the first's level at brightness 0 and 0.29 at 1.
    float amp = std::pow(1.0f / (1.0f + k), 1.1f - 0.5f * brightness) * (0.6f + 0.4f * rng.Uniform());
    // Higher partials die sooner. For a ring of 1 s the first has a time constant of 0.33 s, so it
    // is near 5% after 1 s; the eighth has 0.056 s.
    float tau = ringSeconds / (1.0f + 0.7f * k) / 3.0f;
    double phase = rng.Uniform() * kTwoPi;
    double w = kTwoPi * f / kSampleRate;
    for (size_t i = 0; i < hit.size(); ++i) {
      float t = static_cast<float>(i) / kSampleRate;
      float e = std::exp(-t / tau);
      // The envelope only falls, so once it is below 1e-4 the rest of this partial can be dropped.
      if (e < 1e-4f) break;
      hit[i] += amp * e * static_cast<float>(std::sin(phase + w * static_cast<double>(i)));
    }
  }
  Buffer snap = ShapedNoise(0.012f, rng, Curve(2500.0f + 3000.0f * brightness), Curve{{0, 1}, {0.012f, 0}}, 0.8f,
                            FilterMode::high);
  MixInto(hit, snap, 0, 0.8f);
  MixInto(b, hit, atSeconds, gain * 0.5f);
}

// Three layers: a snap at toneHz, a duller body at 0.35 of it and a 50 ms metal ping at 0.9 of it.
// For 3000 Hz those are 3000, 1050 and 2700 Hz.
void AddClick(Buffer& b, float atSeconds, float toneHz, float gain, Rng& rng) {
  Buffer snap = ShapedNoise(0.02f, rng, Curve(toneHz), Curve{{0, 1}, {0.003f, 0.5f}, {0.02f, 0}}, 3.0f,
                            FilterMode::band);
  Buffer body = ShapedNoise(0.03f, rng, Curve(toneHz * 0.35f), Curve{{0, 1}, {0.03f, 0}}, 1.5f, FilterMode::band);
  MixInto(snap, body, 0, 0.5f);
  MixInto(b, snap, atSeconds, gain * 2.5f);
  AddMetalHit(b, atSeconds, toneHz * 0.9f, 0.05f, gain * 0.6f, rng, 0.8f);
}

void AddCrackle(Buffer& b, float fromSeconds, float toSeconds, float perSecond, float gain, Rng& rng, float toneHz) {
  // The count truncates: 0.5 s at 5 per second gives 2 ticks. An empty or reversed range gives
  // none.
  int count = static_cast<int>((toSeconds - fromSeconds) * perSecond);
  for (int n = 0; n < count; ++n) {
    float at = rng.Range(fromSeconds, toSeconds);
    // The length also ends the loudness curve, so each tick reaches zero at its last moment. One
    // starting late may ring slightly past toSeconds.
    float len = rng.Range(0.002f, 0.008f);
    Buffer tick = ShapedNoise(len, rng, Curve(toneHz * rng.Range(0.6f, 1.6f)), Curve{{0, 1}, {len, 0}}, 1.2f,
                              FilterMode::band);
    MixInto(b, tick, at, gain * rng.Range(0.3f, 1.0f) * 2.0f);
  }
}

Buffer Kick(Rng& rng, float punch, float lengthSeconds) {
  Buffer out = Silence(lengthSeconds);
  Oscillator osc;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // At punch 1 the pitch dives from 176 Hz towards 46, passing about 94 Hz after 28 ms.
    float f = 46.0f + 130.0f * punch * std::exp(-t / 0.028f);
    float amp = std::exp(-t / (lengthSeconds * 0.4f));
    // Shaping before the envelope keeps the distortion constant while the level falls.
    out[i] = std::tanh(1.6f * osc.Sine(f)) * amp;
  }
  Buffer click = ShapedNoise(0.006f, rng, Curve(3500), Curve{{0, 1}, {0.006f, 0}}, 0.8f, FilterMode::band);
  MixInto(out, click, 0, 0.5f * punch);
  // The envelope is still at e^-2.5, about 8%, when the buffer ends; the fade prevents a click.
  FadeOut(out, 0.02f);
  return out;
}

Buffer Snare(Rng& rng, float snap) {
  Buffer out = Tone(0.12f, Wave::sine, Curve{{0, 240}, {0.05f, 185}}, Curve{{0, 0.9f}, {0.12f, 0}});
  Buffer shell = Tone(0.08f, Wave::sine, Curve(330), Curve{{0, 0.4f}, {0.08f, 0}});
  MixInto(out, shell, 0);
  Buffer wires = ShapedNoise(0.26f, rng, Curve{{0, 5200}, {0.26f, 3000}},
                             Curve{{0, 1.0f}, {0.02f, 0.6f}, {0.1f, 0.22f}, {0.26f, 0}}, 0.9f, FilterMode::band);
  // Only the wires scale with snap; the tonal body and the crack keep their levels.
  MixInto(out, wires, 0, 1.1f * snap);
  Buffer crack = ShapedNoise(0.01f, rng, Curve(2000), Curve{{0, 1}, {0.01f, 0}}, 0.7f, FilterMode::high);
  MixInto(out, crack, 0, 0.6f);
  Saturate(out, 1.3f);
  return out;
}

Buffer HiHat(Rng& rng, bool open) {
  float len = open ? 0.32f : 0.05f;
  // A cluster of square tones gives the metal; the noise gives the hiss.
  Buffer out = Silence(len);
  static const float kPartials[] = {317.0f, 465.0f, 563.0f, 798.0f, 917.0f, 1203.0f};
  Oscillator osc[6];
  Svf hp, bp;
  hp.Set(6200, 0.7f);
  bp.Set(8500, 1.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float metal = 0;
    // Doubled, these run from 634 to 2406 Hz, all under the 6200 Hz high-pass, so mainly their
    // upper harmonics are heard.
    for (int k = 0; k < 6; ++k) metal += osc[k].Square(kPartials[k] * 2.0f);
    float v = 0.12f * metal + 0.8f * rng.Bipolar();
    float y = hp.High(v) * 0.6f + bp.Band(v) * 0.5f;
    float env = open ? std::exp(-t / 0.09f) : std::exp(-t / 0.012f);
    out[i] = y * env;
  }
  FadeOut(out, 0.005f);
  return out;
}

Buffer Tom(Rng& rng, float hz) {
  // For hz = 100 the pitch drops from 160 to 105 Hz in 40 ms, then sags to 90.
  Buffer out = Tone(0.45f, Wave::sine, Curve{{0, hz * 1.6f}, {0.04f, hz * 1.05f}, {0.45f, hz * 0.9f}},
                    Curve{{0, 1}, {0.08f, 0.6f}, {0.45f, 0}});
  Buffer skin = ShapedNoise(0.08f, rng, Curve(hz * 4), Curve{{0, 0.7f}, {0.08f, 0}}, 1.0f, FilterMode::band);
  MixInto(out, skin, 0, 0.6f);
  Saturate(out, 1.5f);
  return out;
}

Buffer Crash(Rng& rng) {
  Buffer out = ShapedNoise(1.8f, rng, Curve{{0, 9000}, {1.8f, 5000}}, Curve{{0, 1}, {0.05f, 0.55f}, {1.8f, 0}}, 0.6f,
                           FilterMode::high);
  // Each base is drawn separately, so the four hits sit near multiples of one another without
  // lining up.
  for (int k = 0; k < 4; ++k) AddMetalHit(out, 0, rng.Range(380, 520) * (k + 1), 1.4f, 0.25f, rng, 1.0f);
  Buffer sizzle = ShapedNoise(1.6f, rng, Curve(7500), Curve{{0, 0.6f}, {1.6f, 0}}, 1.2f, FilterMode::band);
  MixInto(out, sizzle, 0, 0.5f);
  return out;
}

void AddNote(Buffer& b, float atSeconds, float holdSeconds, float midi, float velocity, const Patch& p, Rng& rng) {
  const float length = holdSeconds + p.release;
  Buffer note = Silence(length);
  // A unison of zero or less still plays one voice.
  const int voices = std::max(1, p.unison);
  std::vector<Oscillator> saws, squares;
  std::vector<float> detune;
  for (int v = 0; v < voices; ++v) {
    // Both phases are drawn even if the patch leaves an oscillator silent, so the number of draws
    // depends on unison alone.
    saws.emplace_back(rng.Uniform());
    squares.emplace_back(rng.Uniform());
    // Spreads voices evenly over -1 to 1: three voices at 10 cents get -10, 0 and +10. A single
    // voice is special-cased to avoid 0/0.
    float spread = voices == 1 ? 0.0f : (static_cast<float>(v) / (voices - 1) * 2.0f - 1.0f);
    detune.push_back(std::pow(2.0f, spread * p.detuneCents / 1200.0f));
  }
  Oscillator sine, sub;
  Svf filter;
  const float baseHz = MidiToHz(midi);
  // Detuned copies add roughly in power, so four voices are each scaled by 0.5.
  const float unisonGain = 1.0f / std::sqrt(static_cast<float>(voices));
  float releaseFrom = 0;
  for (size_t i = 0; i < note.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // Loudness: attack, decay to sustain while held, then release from wherever it stands.
    float held;
    // With zero attack this test is never true, which also avoids dividing by zero.
    if (t < p.attack) held = t / p.attack;
    else held = p.sustain + (1.0f - p.sustain) * std::exp(-(t - p.attack) / std::max(p.decay, 1e-3f));
    float amp;
    if (t < holdSeconds) {
      amp = held;
      // Remembers the last held level: a 0.1 s attack let go at 0.05 s releases from about 0.5. A
      // hold of zero leaves it 0, so the note is silent.
      releaseFrom = held;
    } else {
      amp = releaseFrom * std::exp(-(t - holdSeconds) / std::max(p.release / 4.0f, 1e-3f));
    }
    if (i % kControlRate == 0) {
      float fe = t < p.filterAttack ? t / p.filterAttack
                                    : p.filterSustain + (1.0f - p.filterSustain) *
                                                            std::exp(-(t - p.filterAttack) / std::max(p.filterDecay, 1e-3f));
      // Velocity scales the sweep as well as the volume. Set clamps the sum, so a large or
      // negative cutoffEnv stays in the filter's range.
      filter.Set(p.cutoff + p.cutoffEnv * fe * velocity, p.resonance);
    }
    float vib = 1.0f;
    if (p.vibratoSemitones > 0 && t > p.vibratoDelay) {
      // Depth grows from zero over 0.3 s after the delay, so the pitch does not jump when vibrato
      // starts.
      float depth = std::min(1.0f, (t - p.vibratoDelay) / 0.3f) * p.vibratoSemitones;
      vib = std::pow(2.0f, depth * std::sin(kTwoPi * p.vibratoHz * t) / 12.0f);
    }
    float hz = baseHz * vib;
    float v = 0;
    for (int k = 0; k < voices; ++k) {
      if (p.saw > 0) v += p.saw * saws[k].Saw(hz * detune[k]) * unisonGain;
      if (p.square > 0) v += p.square * squares[k].Square(hz * detune[k]) * unisonGain;
    }
    if (p.sine > 0) v += p.sine * sine.Sine(hz);
    float y = filter.Low(v);
    // Joins after the filter, so a low cutoff or high resonance leaves the sub untouched.
    if (p.sub > 0) y += p.sub * sub.Sine(hz * 0.5f);
    // The divisor maps an input of 1 back to 1, so drive adds density without raising full-scale
    // peaks.
    if (p.drive > 0) y = std::tanh(y * (1.0f + p.drive)) / std::tanh(1.0f + p.drive);
    note[i] = y * amp;
  }
  FadeOut(note, 0.004f);
  MixInto(b, note, atSeconds, velocity * p.gain * 0.25f);
}

void AddBell(Buffer& b, float atSeconds, float midi, float velocity, float ringSeconds, float ratio, float index) {
  Buffer note = Silence(ringSeconds);
  const float hz = MidiToHz(midi);
  const double wc = kTwoPi * hz / kSampleRate;
  const double wm = wc * ratio;
  for (size_t i = 0; i < note.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    double n = static_cast<double>(i);
    // The 2 ms ramp starts the note at zero to avoid a click.
    float env = std::exp(-t / (ringSeconds * 0.3f)) * std::min(1.0f, t / 0.002f);
    // Modulation decays 2.5 times faster than loudness, so a bright strike mellows towards a plain
    // sine.
    double modIndex = index * std::exp(-t / (ringSeconds * 0.12f));
    note[i] = env * static_cast<float>(std::sin(wc * n + modIndex * std::sin(wm * n)));
  }
  FadeOut(note, 0.01f);
  MixInto(b, note, atSeconds, velocity * 0.25f);
}

}  // namespace synth
