#pragma once
#include "Buffer.h"
#include "Curve.h"
#include "Rng.h"

namespace synth {

// The building blocks the recipes are made of: voices for creatures, struck metal,
// shaped noise and tones, drum hits and a small subtractive synthesiser for the music.

// A creature's voice: a buzzing throat at a wandering pitch through moving formants,
// with an irregular flutter that makes it rasp.
struct CreatureVoice {
  float seconds = 1;
  Curve pitch{100};     // Hz of the throat
  Curve loudness{1};    // 0..1
  Curve formant1{600};  // Hz; the three resonances give the vowel
  Curve formant2{1100};
  Curve formant3{2500};
  float formantQ = 5;
  float jitter = 0.03f;      // slow pitch wander, as a fraction of the pitch
  float flutter = 0.5f;      // depth of the irregular amplitude flutter (the rasp)
  float flutterRate = 30;    // Hz
  float subharmonic = 0.3f;  // buzz an octave below: a throat that rattles
  float breath = 0.15f;      // air noise in the throat
  float drive = 2;           // saturation after the formants

  Buffer Render(Rng& rng) const;
};

enum class Wave { sine, saw, square, triangle };
enum class FilterMode { low, band, high };

// Noise through a swept filter.
Buffer ShapedNoise(float seconds, Rng& rng, const Curve& cutoffHz, const Curve& loudness, float q = 0.7f,
                   FilterMode mode = FilterMode::low);
// A tone with a pitch curve; `brightness` (Hz) low-passes saws and squares.
Buffer Tone(float seconds, Wave wave, const Curve& hz, const Curve& loudness, float brightness = 6000);
// Struck metal: inharmonic partials ringing down, with the strike's click.
void AddMetalHit(Buffer& b, float atSeconds, float baseHz, float ringSeconds, float gain, Rng& rng,
                 float brightness = 1.0f);
// A small mechanical click (latches, triggers, magazines): a filtered snap and a short ping.
void AddClick(Buffer& b, float atSeconds, float toneHz, float gain, Rng& rng);
// Random sharp ticks, as from sparks or crumbling debris, over [from, to).
void AddCrackle(Buffer& b, float fromSeconds, float toSeconds, float perSecond, float gain, Rng& rng,
                float toneHz = 3000);

// Drum hits for the music, each a short buffer to mix in.
Buffer Kick(Rng& rng, float punch = 1.0f, float lengthSeconds = 0.45f);
Buffer Snare(Rng& rng, float snap = 1.0f);
Buffer HiHat(Rng& rng, bool open);
Buffer Tom(Rng& rng, float hz);
Buffer Crash(Rng& rng);

// One voice of the music synthesiser.
struct Patch {
  float saw = 1, square = 0, sine = 0, sub = 0;  // oscillator mix; sub is a sine an octave down
  int unison = 1;                               // detuned copies of the saw and square
  float detuneCents = 0;
  float cutoff = 2000;     // Hz
  float cutoffEnv = 0;     // Hz added at the filter envelope's peak
  float resonance = 0.7f;  // filter Q
  float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.2f;  // loudness, seconds
  float filterAttack = 0.005f, filterDecay = 0.2f, filterSustain = 0;   // filter envelope
  float vibratoHz = 0, vibratoSemitones = 0, vibratoDelay = 0.2f;
  float drive = 0;  // saturation per note, 0 = clean
  float gain = 1;
};
// Adds one note: held for `holdSeconds`, then released.
void AddNote(Buffer& b, float atSeconds, float holdSeconds, float midi, float velocity, const Patch& patch,
             Rng& rng);
// A two-operator FM bell or mallet.
void AddBell(Buffer& b, float atSeconds, float midi, float velocity, float ringSeconds, float ratio = 3.5f,
             float index = 2.0f);

}  // namespace synth
