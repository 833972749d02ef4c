/*
 * Builds sound effects as sample buffers: a recipe renders short layers of filtered noise, tones
 * and voices, mixes them in at start times given in seconds, and in most cases ends with reverb.
 * Times are plain literals, so layers that form one event repeat the same start time and must be
 * moved together. The caller's Rng runs through a recipe from top to bottom, so inserting or
 * reordering a draw changes the noise of the layers after it. Helpers such as Whine and Roar hold
 * the pieces that several recipes share.
 */
#include "SoundEffects.h"

#include <cmath>

#include "Constants.h"
#include "Curve.h"
#include "Oscillator.h"
#include "SmoothNoise.h"
#include "Svf.h"
#include "Voices.h"

namespace synth {

namespace {

// A body blow or a heavy landing: a sine falling in pitch.
Buffer Thud(float seconds, float fromHz, float toHz) {
  // The pitch reaches toHz halfway through, and the loudness has halved at 30% of the length.
  // Thud(0.12f, 160, 70) is at 70 Hz after 0.06 s and at half strength after 0.036 s.
  return Tone(seconds, Wave::sine, Curve{{0, fromHz}, {seconds * 0.5f, toHz}},
              Curve{{0, 1}, {seconds * 0.3f, 0.5f}, {seconds, 0}});
}

// Air pushed by a swing: band-passed noise sweeping up then down.
Buffer Swoosh(float seconds, float lowHz, float highHz) {
  // Seeds its own generator from the length and the low frequency, so a swoosh takes nothing from
  // a recipe's rng and repeats exactly. highHz is not part of the seed: Swoosh(0.45f, 400, 2400)
  // and Swoosh(0.25f, 600, 2800) both seed with 850 and shape the same random stream differently.
  Rng rng(static_cast<uint64_t>(seconds * 1000 + lowHz));
  return ShapedNoise(seconds, rng, Curve{{0, lowHz}, {seconds * 0.55f, highHz}, {seconds, lowHz * 0.8f}},
                     Curve{{0, 0}, {seconds * 0.5f, 1}, {seconds, 0}}, 1.6f, FilterMode::band);
}

// Wet, meaty impact for a creature taking a bullet.
Buffer FleshHit(Rng& rng) {
  // The thud gives the weight and the noise, darkening from 1800 to 500 Hz, the wetness. Both
  // start at 0 so they are heard as one hit.
  Buffer b = Thud(0.12f, 160, 70);
  Buffer splat = ShapedNoise(0.1f, rng, Curve{{0, 1800}, {0.1f, 500}}, Curve{{0, 1}, {0.1f, 0}}, 1.2f);
  MixInto(b, splat, 0, 0.9f);
  return b;
}

// A whine that follows `hz`: saw through a resonant band-pass, the sound of servos and motors.
Buffer Whine(float seconds, const Curve& hz, const Curve& loudness, float resonanceQ = 4) {
  Buffer out = Silence(seconds);
  Oscillator osc;
  Svf bp;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float f = hz.At(t);
    // Centred on twice the pitch, the band-pass brings out the saw's second harmonic. It is
    // retuned once per 16 samples, about 0.73 ms at 22050 Hz, to save work; i == 0 passes the
    // test, so the filter is set before its first sample.
    if (i % 16 == 0) bp.Set(f * 2.0f, resonanceQ);
    out[i] = bp.Band(osc.Saw(f)) * 0.6f * loudness.At(t);
  }
  return out;
}

}  // namespace

// --- the weapon ---

Buffer Shot(Rng& rng) {
  // This buffer lasts 0.1 s but the body layer 0.3 s, so the tail of the shot depends on MixInto
  // lengthening its destination.
  Buffer b = Silence(0.1f);
  Buffer crack = ShapedNoise(0.015f, rng, Curve(3000), Curve{{0, 1}, {0.015f, 0}}, 0.7f, FilterMode::high);
  Buffer body = ShapedNoise(0.3f, rng, Curve{{0, 7000}, {0.03f, 2600}, {0.3f, 250}},
                            Curve{{0, 1}, {0.012f, 0.85f}, {0.08f, 0.35f}, {0.3f, 0}}, 0.9f);
  Buffer bark = ShapedNoise(0.09f, rng, Curve{{0, 1400}, {0.09f, 700}}, Curve{{0, 1}, {0.09f, 0}}, 2.0f,
                            FilterMode::band);
  Buffer thump = Thud(0.16f, 190, 50);
  MixInto(b, crack, 0, 0.9f);
  MixInto(b, body, 0, 1.0f);
  MixInto(b, bark, 0.002f, 0.9f);
  MixInto(b, thump, 0, 1.2f);
  // Saturating the finished sum squeezes the four layers into one dense hit. It has to come before
  // the reverb, or the echo tail would be distorted too.
  Saturate(b, 2.5f);
  // The room answers: the shot's echo off nearby walls.
  AddReverb(b, 0.35f, 0.45f, 0.55f);
  return b;
}

// Four events on one timeline: the catch at 0, the magazine seated at 0.38 s, the slide back at
// 0.72 s and home at 0.84 s.
Buffer Reload(Rng& rng) {
  Buffer b = Silence(1.1f);
  AddClick(b, 0.00f, 2600, 0.7f, rng);  // magazine catch
  Buffer slideOut = ShapedNoise(0.2f, rng, Curve{{0, 1200}, {0.2f, 1900}}, Curve{{0, 0}, {0.05f, 0.4f}, {0.2f, 0}},
                                1.5f, FilterMode::band);
  // Runs from 0.04 to 0.24 s, which leaves a gap before the new magazine seats.
  MixInto(b, slideOut, 0.04f, 0.5f);
  // The fresh magazine seats with a solid clack.
  AddClick(b, 0.38f, 1700, 1.0f, rng);
  AddMetalHit(b, 0.38f, 820, 0.25f, 0.6f, rng, 0.7f);
  MixInto(b, Thud(0.08f, 220, 120), 0.38f, 0.6f);
  // Slide racked back, then let go.
  AddClick(b, 0.72f, 3000, 0.6f, rng);
  // The scrape grows louder until it stops at 0.72 + 0.07 = 0.79 s, 50 ms before the slide slams
  // home.
  Buffer rack = ShapedNoise(0.07f, rng, Curve{{0, 2200}, {0.07f, 3200}}, Curve{{0, 0.2f}, {0.07f, 0.6f}}, 2.0f,
                            FilterMode::band);
  MixInto(b, rack, 0.72f, 0.6f);
  AddClick(b, 0.84f, 2200, 1.0f, rng);
  AddMetalHit(b, 0.84f, 1250, 0.3f, 0.5f, rng, 0.9f);
  // Driven hard, the clicks gain body: the reload must be heard over the music and a fight.
  Saturate(b, 3.0f);
  AddReverb(b, 0.15f, 0.2f, 0.6f);
  return b;
}

// Two clicks 16 ms apart, the second lower and weaker, with no noise body or thud beneath them;
// that sets it apart from Shot.
Buffer EmptyClick(Rng& rng) {
  Buffer b = Silence(0.15f);
  AddClick(b, 0.0f, 3300, 1.0f, rng);
  AddClick(b, 0.016f, 2100, 0.35f, rng);  // the hammer falls on nothing
  AddReverb(b, 0.1f, 0.15f, 0.6f);
  return b;
}

// There is no reverb here, so the tap stays dry and short. The 6 ms noise tick supplies the sharp
// edge that the tone, which fades in over 2 ms, lacks.
Buffer UiClick(Rng& rng) {
  // A soft, round tap: a sine that drops a little, with a faint bell overtone.
  Buffer b = Tone(0.09f, Wave::sine, Curve{{0, 1900}, {0.025f, 1250}}, Curve{{0, 0}, {0.002f, 1}, {0.09f, 0}});
  AddBell(b, 0, 96, 0.25f, 0.12f, 2.0f, 0.8f);
  Buffer tick = ShapedNoise(0.006f, rng, Curve(5000), Curve{{0, 1}, {0.006f, 0}}, 1.0f, FilterMode::band);
  MixInto(b, tick, 0, 0.5f);
  return b;
}

// --- doors ---

Buffer DoorOpen(Rng& rng) {
  // Motor and whine both start at 0.08 s and last 1.1 s, ending at 1.18 s, just after the thud and
  // click of the stop at 1.15 s. The stop thus covers the end of the motor; a different motor
  // length needs those two times moved as well.
  Buffer b = Silence(1.4f);
  // Latch, a puff of air, the motor drives the slab sideways, then it stops against the frame.
  AddClick(b, 0, 900, 0.9f, rng);
  MixInto(b, Thud(0.12f, 110, 60), 0, 0.8f);
  Buffer hiss = ShapedNoise(0.7f, rng, Curve{{0, 4200}, {0.7f, 1800}},
                            Curve{{0, 0}, {0.05f, 0.9f}, {0.3f, 0.35f}, {0.7f, 0}}, 1.0f, FilterMode::band);
  MixInto(b, hiss, 0.03f, 0.6f);
  Buffer motor = Tone(1.1f, Wave::saw, Curve{{0, 70}, {0.25f, 105}, {0.85f, 110}, {1.1f, 75}},
                      Curve{{0, 0}, {0.15f, 0.5f}, {0.9f, 0.5f}, {1.1f, 0}}, 500);
  MixInto(b, motor, 0.08f, 0.9f);
  Buffer whine = Whine(1.1f, Curve{{0, 300}, {0.3f, 520}, {0.85f, 540}, {1.1f, 320}},
                       Curve{{0, 0}, {0.2f, 0.3f}, {0.9f, 0.3f}, {1.1f, 0}});
  MixInto(b, whine, 0.08f, 0.5f);
  Buffer rumble = ShapedNoise(1.0f, rng, Curve(260), Curve{{0, 0}, {0.2f, 0.7f}, {0.9f, 0.7f}, {1.0f, 0}}, 0.7f);
  MixInto(b, rumble, 0.12f, 0.8f);
  MixInto(b, Thud(0.2f, 90, 50), 1.15f, 1.0f);
  AddClick(b, 1.15f, 650, 0.8f, rng);
  AddReverb(b, 0.2f, 0.4f, 0.5f);
  return b;
}

Buffer JailDoorOpen(Rng& rng) {
  Buffer b = Silence(1.5f);
  // Iron bars: a heavy clank, the grind of rollers in their rail, loose bars rattling.
  AddMetalHit(b, 0, 210, 0.9f, 1.0f, rng, 0.6f);
  AddMetalHit(b, 0.01f, 330, 0.7f, 0.6f, rng, 0.8f);
  Buffer grind = ShapedNoise(1.1f, rng, Curve{{0, 600}, {0.5f, 800}, {1.1f, 650}},
                             Curve{{0, 0}, {0.12f, 0.6f}, {0.95f, 0.5f}, {1.1f, 0}}, 2.2f, FilterMode::band);
  // Rollers bump over the rail joints.
  Oscillator roll;
  // The gain swings between 0.2 and 1.0, and the rate climbs from 13 bumps a second to about 13 +
  // 3 * 1.1 = 16.3 at the end, as if the door gathered speed.
  for (size_t i = 0; i < grind.size(); ++i) grind[i] *= 0.6f + 0.4f * roll.Sine(13.0f + 3.0f * (i / 22050.0f));
  MixInto(b, grind, 0.06f, 0.9f);
  for (int k = 0; k < 9; ++k) {
    // The rattles start between 0.1 and 1.0 s, while the grind is running and ahead of the final
    // clank.
    float at = rng.Range(0.1f, 1.0f);
    AddMetalHit(b, at, rng.Range(420, 950), 0.18f, rng.Range(0.12f, 0.3f), rng, 0.9f);
  }
  // The door stops as the grind runs out: 0.06 + 1.1 = 1.16 s.
  AddMetalHit(b, 1.16f, 180, 0.8f, 0.9f, rng, 0.5f);
  MixInto(b, Thud(0.15f, 100, 60), 1.16f, 0.6f);
  AddReverb(b, 0.3f, 0.6f, 0.5f);
  return b;
}

// The blow comes first and the voice 15 ms later, as a reaction to it. Little flutter (0.15) and
// subharmonic (0.05) keep the voice human; ZombieGrowl uses 0.75 and 0.5.
Buffer PlayerHurt(Rng& rng) {
  Buffer b = Thud(0.18f, 130, 45);
  Buffer punch = ShapedNoise(0.08f, rng, Curve{{0, 2200}, {0.08f, 400}}, Curve{{0, 1}, {0.08f, 0}}, 0.8f);
  MixInto(b, punch, 0, 0.8f);
  // A short "uh" pushed out by the blow.
  CreatureVoice grunt;
  // The curves below are timed against this length. The loudness has to reach 0 at the same 0.32
  // s, or the grunt would be cut off or trail into silence. Fields not set here, such as jitter,
  // keep CreatureVoice's defaults.
  grunt.seconds = 0.32f;
  grunt.pitch = Curve{{0, 175}, {0.08f, 165}, {0.32f, 115}};
  grunt.loudness = Curve{{0, 0}, {0.02f, 1}, {0.18f, 0.6f}, {0.32f, 0}};
  grunt.formant1 = Curve{{0, 680}, {0.32f, 560}};
  grunt.formant2 = Curve(1180);
  grunt.formant3 = Curve(2400);
  grunt.flutter = 0.15f;
  grunt.subharmonic = 0.05f;
  grunt.breath = 0.35f;
  grunt.drive = 1.5f;
  MixInto(b, grunt.Render(rng), 0.015f, 0.9f);
  AddReverb(b, 0.08f, 0.2f, 0.6f);
  return b;
}

// --- zombies: low, wet, ragged throats ---

Buffer ZombieGrowl(Rng& rng) {
  // The pitch wanders slowly between 66 and 96 Hz while the first two formants sink, like a mouth
  // closing. The strong flutter and subharmonic make the throat sound ragged.
  CreatureVoice v;
  v.seconds = 1.8f;
  v.pitch = Curve{{0, 82}, {0.6f, 96}, {1.2f, 80}, {1.8f, 66}};
  v.loudness = Curve{{0, 0}, {0.18f, 0.9f}, {0.6f, 1}, {1.3f, 0.8f}, {1.8f, 0}};
  v.formant1 = Curve{{0, 720}, {0.8f, 640}, {1.8f, 420}};
  v.formant2 = Curve{{0, 1150}, {0.8f, 1000}, {1.8f, 780}};
  v.formant3 = Curve(2400);
  v.jitter = 0.06f;
  v.flutter = 0.75f;
  v.flutterRate = 32;
  v.subharmonic = 0.5f;
  v.breath = 0.3f;
  v.drive = 3;
  Buffer b = v.Render(rng);
  AddReverb(b, 0.15f, 0.35f, 0.6f);
  return b;
}

// The pitch leaps from 105 to 165 Hz within 0.2 s, where the growl only drifts. The swoosh starts
// at 0.15 s and is loudest halfway through, at 0.15 + 0.225 = 0.375 s, so the cry leads the blow.
Buffer ZombieAttack(Rng& rng) {
  CreatureVoice v;
  v.seconds = 0.75f;
  v.pitch = Curve{{0, 105}, {0.2f, 165}, {0.75f, 115}};
  v.loudness = Curve{{0, 0}, {0.04f, 1}, {0.5f, 0.8f}, {0.75f, 0}};
  v.formant1 = Curve{{0, 650}, {0.2f, 820}, {0.75f, 700}};
  v.formant2 = Curve{{0, 1100}, {0.2f, 1300}, {0.75f, 1100}};
  v.formant3 = Curve(2500);
  v.jitter = 0.05f;
  v.flutter = 0.6f;
  v.subharmonic = 0.4f;
  v.breath = 0.3f;
  v.drive = 3.5f;
  Buffer b = v.Render(rng);
  MixInto(b, Swoosh(0.45f, 400, 2400), 0.15f, 0.45f);
  AddReverb(b, 0.12f, 0.3f, 0.6f);
  return b;
}

// FleshHit supplies the starting buffer and takes its draws from rng before the voice does. The
// cry follows 20 ms later, so the impact is heard as its cause.
Buffer ZombieDamage(Rng& rng) {
  Buffer b = FleshHit(rng);
  CreatureVoice v;
  v.seconds = 0.42f;
  v.pitch = Curve{{0, 130}, {0.08f, 185}, {0.42f, 105}};
  v.loudness = Curve{{0, 0}, {0.03f, 1}, {0.2f, 0.6f}, {0.42f, 0}};
  v.formant1 = Curve{{0, 600}, {0.42f, 480}};
  v.formant2 = Curve(1000);
  v.formant3 = Curve(2300);
  v.flutter = 0.5f;
  v.subharmonic = 0.35f;
  v.breath = 0.35f;
  v.drive = 2.5f;
  MixInto(b, v.Render(rng), 0.02f, 0.9f);
  AddReverb(b, 0.1f, 0.3f, 0.6f);
  return b;
}

// The pitch sinks from 125 to 48 Hz and all three formants sink with it, so the voice seems to
// drain away. Both layers of the fall start at 1.55 s and are over by 1.85 s, under the last of
// the moan.
Buffer ZombieDeath(Rng& rng) {
  CreatureVoice v;
  v.seconds = 2.2f;
  v.pitch = Curve{{0, 125}, {0.4f, 108}, {1.5f, 72}, {2.2f, 48}};
  v.loudness = Curve{{0, 0}, {0.1f, 1}, {1.2f, 0.7f}, {2.2f, 0}};
  v.formant1 = Curve{{0, 760}, {1.5f, 450}, {2.2f, 300}};
  v.formant2 = Curve{{0, 1200}, {2.2f, 700}};
  v.formant3 = Curve{{0, 2500}, {2.2f, 2000}};
  v.jitter = 0.07f;
  v.flutter = 0.7f;
  v.flutterRate = 24;
  v.subharmonic = 0.45f;
  v.breath = 0.4f;
  v.drive = 2.8f;
  Buffer b = v.Render(rng);
  // The body hits the floor as the moan dies away.
  MixInto(b, Thud(0.3f, 95, 45), 1.55f, 0.9f);
  Buffer fall = ShapedNoise(0.25f, rng, Curve{{0, 900}, {0.25f, 200}}, Curve{{0, 1}, {0.25f, 0}}, 0.8f);
  MixInto(b, fall, 1.55f, 0.6f);
  AddReverb(b, 0.15f, 0.4f, 0.6f);
  return b;
}

// --- robots: servos, beeps, sparks and metal ---

Buffer RobotBeep(Rng& rng) {
  // The beeps take over as the whine fades: 1320 Hz from 0.46 to 0.55 s, then 1760 Hz, a fourth
  // higher, from 0.6 to 0.76 s. The second lies wholly beyond the 0.5 s that b starts with.
  Buffer b = Whine(0.5f, Curve{{0, 260}, {0.3f, 520}, {0.45f, 480}}, Curve{{0, 0}, {0.08f, 0.7f}, {0.4f, 0.5f}, {0.5f, 0}});
  MixInto(b, Tone(0.09f, Wave::square, Curve(1320), Curve{{0, 0}, {0.005f, 0.5f}, {0.07f, 0.4f}, {0.09f, 0}}, 3500),
          0.46f, 0.8f);
  MixInto(b, Tone(0.16f, Wave::square, Curve(1760), Curve{{0, 0}, {0.005f, 0.5f}, {0.12f, 0.35f}, {0.16f, 0}}, 3500),
          0.6f, 0.8f);
  AddCrackle(b, 0.0f, 0.3f, 30, 0.15f, rng, 4000);
  AddReverb(b, 0.18f, 0.35f, 0.4f);
  return b;
}

Buffer RobotAttack(Rng& rng) {
  Buffer b = Whine(0.25f, Curve{{0, 380}, {0.18f, 950}, {0.25f, 900}}, Curve{{0, 0}, {0.03f, 0.7f}, {0.25f, 0}}, 3);
  // The strike lands with an electric zap: two beating squares through a closing filter.
  Buffer zap = Silence(0.45f);
  Oscillator a, c;
  Svf bp;
  for (size_t i = 0; i < zap.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The centre falls from 3700 Hz towards 500; after 0.15 s it is at 3200 * exp(-1) + 500, about
    // 1677 Hz.
    if (i % 16 == 0) bp.Set(3200 * std::exp(-t / 0.15f) + 500, 1.8f);
    // The squares are 13 Hz apart and so beat 13 times a second. Noise is drawn once per sample,
    // so the length of zap also decides which random numbers the crackle below receives.
    float v = a.Square(220) + c.Square(233) + 0.6f * rng.Bipolar();
    zap[i] = bp.Band(v) * std::exp(-t / 0.14f);
  }
  // The zap and its crackle share the 0.16 s start, just before the whine tops out at 950 Hz at
  // 0.18 s.
  MixInto(b, zap, 0.16f, 0.8f);
  AddCrackle(b, 0.16f, 0.45f, 180, 0.35f, rng, 3500);
  MixInto(b, Swoosh(0.25f, 600, 2800), 0.0f, 0.3f);
  Saturate(b, 1.8f);
  AddReverb(b, 0.15f, 0.35f, 0.4f);
  return b;
}

Buffer RobotDamage(Rng& rng) {
  Buffer b = Silence(0.5f);
  AddMetalHit(b, 0, 520, 0.45f, 1.0f, rng, 0.9f);
  AddCrackle(b, 0.0f, 0.28f, 160, 0.35f, rng, 4200);
  // A glitched distress tone that stutters.
  Buffer glitch = Tone(0.14f, Wave::square, Curve{{0, 900}, {0.14f, 560}}, Curve{{0, 0.6f}, {0.14f, 0}}, 3000);
  // Blocks of 330 samples, about 15 ms at 22050 Hz, alternate between full level and 15%: samples
  // 0 to 329 pass unchanged, 330 to 659 are turned down, and so on.
  for (size_t i = 0; i < glitch.size(); ++i)
    if ((i / 330) % 2 == 1) glitch[i] *= 0.15f;
  MixInto(b, glitch, 0.03f, 0.6f);
  AddReverb(b, 0.15f, 0.3f, 0.4f);
  return b;
}

// Saw and square slide down steeply, 1500 to 220 Hz and 700 to 110 Hz, while the noise burst and
// thud mark the discharge. All four layers start at 0 and are saturated together.
Buffer RobotShoot(Rng& rng) {
  Buffer b = Tone(0.35f, Wave::saw, Curve{{0, 1500}, {0.08f, 700}, {0.35f, 220}},
                  Curve{{0, 0}, {0.004f, 1}, {0.12f, 0.5f}, {0.35f, 0}}, 5000);
  MixInto(b, Tone(0.3f, Wave::square, Curve{{0, 700}, {0.3f, 110}}, Curve{{0, 0.7f}, {0.3f, 0}}, 1500), 0, 0.6f);
  Buffer burst = ShapedNoise(0.06f, rng, Curve(2500), Curve{{0, 1}, {0.06f, 0}}, 0.8f, FilterMode::high);
  MixInto(b, burst, 0, 0.6f);
  MixInto(b, Thud(0.12f, 150, 60), 0, 0.6f);
  Saturate(b, 1.6f);
  AddReverb(b, 0.25f, 0.45f, 0.4f);
  return b;
}

Buffer RobotRicochet(Rng& rng) {
  // The bullet glances off armour: a clank and a ringing whistle that falls away.
  Buffer b = Silence(0.6f);
  AddMetalHit(b, 0, 1450, 0.25f, 0.9f, rng, 1.0f);
  Buffer whistle = Tone(0.45f, Wave::sine, Curve{{0, 3400}, {0.4f, 1900}}, Curve{{0, 0}, {0.01f, 0.6f}, {0.45f, 0}});
  Oscillator wobble;
  // Shakes the whistle 31 times a second between 0.6 and 1.0 of its level.
  for (size_t i = 0; i < whistle.size(); ++i) whistle[i] *= 0.8f + 0.2f * wobble.Sine(31);
  MixInto(b, whistle, 0.01f, 0.7f);
  MixInto(b, Swoosh(0.3f, 1500, 5000), 0.01f, 0.25f);
  AddReverb(b, 0.2f, 0.35f, 0.3f);
  return b;
}

Buffer RobotDeath(Rng& rng) {
  Buffer b = Silence(1.9f);
  // Systems fail: a pop, a whine spinning down with a stuttering supply, then the frame falls.
  Buffer pop = ShapedNoise(0.25f, rng, Curve{{0, 4000}, {0.25f, 400}}, Curve{{0, 1}, {0.25f, 0}}, 0.8f);
  MixInto(b, pop, 0, 0.9f);
  MixInto(b, Thud(0.2f, 140, 50), 0, 0.8f);
  Buffer down = Silence(1.4f);
  Oscillator s1, s2;
  for (size_t i = 0; i < down.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // Spins down from 900 Hz towards 60, reaching about 97 Hz at 1.4 s. The square in the next
    // line runs a fifth above the saw.
    float f = 60.0f + 840.0f * std::exp(-t / 0.45f);
    float v = 0.5f * s1.Saw(f) + 0.4f * s2.Square(f * 1.5f);
    // From 0.6 s on, time is cut into slots of 1/28 s and one slot in three drops to 20%. The
    // first is slot 18, from about 0.643 to 0.679 s.
    float stutter = (t > 0.6f && (static_cast<int>(t * 28) % 3 == 0)) ? 0.2f : 1.0f;
    // Fades in over 20 ms, then falls in a straight line to zero at 1.4 s. That divisor is the
    // length of the buffer, so the two must change together.
    down[i] = v * stutter * std::min(1.0f, t / 0.02f) * (1.0f - t / 1.4f);
  }
  OnePole lp;
  lp.Set(2500);
  // Filtering after the stutter softens its abrupt jumps in level as well as the bright edges of
  // the saw and square.
  for (float& s : down) s = lp.Low(s);
  MixInto(b, down, 0.05f, 0.6f);
  AddCrackle(b, 0.0f, 1.1f, 90, 0.3f, rng, 3800);
  // The whine runs from 0.05 to 1.45 s, so the frame lands in its last moments, with a second,
  // weaker clank 0.16 s later.
  AddMetalHit(b, 1.42f, 300, 0.6f, 0.9f, rng, 0.6f);
  AddMetalHit(b, 1.58f, 420, 0.45f, 0.5f, rng, 0.7f);
  MixInto(b, Thud(0.2f, 90, 50), 1.42f, 0.8f);
  AddReverb(b, 0.2f, 0.45f, 0.4f);
  return b;
}

// --- mutants: big chests, roars that tear ---

namespace {
// Settings shared by both layers of Roar, with more flutter, subharmonic and drive than the zombie
// voices have. Loudness and formants are left for the caller to set.
CreatureVoice Beast(float seconds, float basePitch) {
  CreatureVoice v;
  v.seconds = seconds;
  v.pitch = Curve(basePitch);
  v.jitter = 0.05f;
  v.flutter = 0.8f;
  v.flutterRate = 38;
  v.subharmonic = 0.7f;
  v.breath = 0.35f;
  v.drive = 4;
  v.formantQ = 4;
  return v;
}

// A roar of two layers: the chest and a tearing scream above it.
Buffer Roar(Rng& rng, float seconds, float chestPitch, float screamGain, const Curve& contour,
            const Curve& loudness, float openness) {
  // openness scales the formants and with them the apparent size of the beast: the first peaks at
  // 760 Hz for 1.0 but at 646 Hz for BossRoar's 0.85. Formant times are fractions of seconds and
  // stretch with the roar; contour and loudness are used as given, so they must already span it.
  CreatureVoice chest = Beast(seconds, chestPitch);
  chest.pitch = contour;
  chest.loudness = loudness;
  chest.formant1 = Curve{{0, 450 * openness}, {seconds * 0.25f, 760 * openness}, {seconds * 0.7f, 700 * openness},
                         {seconds, 420 * openness}};
  chest.formant2 = Curve{{0, 850 * openness}, {seconds * 0.25f, 1150 * openness}, {seconds, 800 * openness}};
  chest.formant3 = Curve(2300 * openness);
  Buffer b = chest.Render(rng);

  CreatureVoice scream = Beast(seconds, chestPitch * 3);
  // The scream follows the chest at three points only, about three times higher. With MutantRoar's
  // contour it begins at 58 * 3.1 = 179.8 Hz and ends at 50 * 2.8 = 140 Hz. The factors differ, so
  // the layers do not move in lockstep.
  Curve high{{0, contour.At(0) * 3.1f},
             {seconds * 0.3f, contour.At(seconds * 0.3f) * 3.3f},
             {seconds, contour.At(seconds) * 2.8f}};
  scream.pitch = high;
  scream.loudness = loudness;
  scream.formant1 = Curve(950 * openness);
  scream.formant2 = Curve{{0, 1500}, {seconds * 0.3f, 1800}, {seconds, 1400}};
  scream.formant3 = Curve(3100);
  // This and the next two lines lower Beast's 0.8, 0.7 and 4, which keeps the scream clearer than
  // the chest.
  scream.flutter = 0.55f;
  scream.subharmonic = 0.2f;
  scream.drive = 3;
  MixInto(b, scream.Render(rng), 0, screamGain);

  // Takes the same loudness curve as the two voices, so the breath swells and dies with them.
  Buffer breath = ShapedNoise(seconds, rng, Curve(1100 * openness), loudness, 1.2f, FilterMode::band);
  MixInto(b, breath, 0, 0.3f);
  return b;
}
}  // namespace

Buffer MutantRoar(Rng& rng) {
  Buffer b = Roar(rng, 2.2f, 64, 0.4f, Curve{{0, 58}, {0.4f, 76}, {1.4f, 68}, {2.2f, 50}},
                  Curve{{0, 0}, {0.12f, 0.8f}, {0.5f, 1}, {1.6f, 0.8f}, {2.2f, 0}}, 1.0f);
  AddReverb(b, 0.25f, 0.7f, 0.55f);
  return b;
}

// The contour jumps from 65 to 95 Hz in 0.2 s, and openness 1.05 lifts the scaled formants by 5%
// for a wider mouth. The swoosh runs from 0.1 to 0.6 s, inside the 0.85 s roar.
Buffer MutantAttack(Rng& rng) {
  Buffer b = Roar(rng, 0.85f, 70, 0.45f, Curve{{0, 65}, {0.2f, 95}, {0.85f, 70}},
                  Curve{{0, 0}, {0.04f, 1}, {0.5f, 0.8f}, {0.85f, 0}}, 1.05f);
  MixInto(b, Swoosh(0.5f, 250, 1800), 0.1f, 0.6f);
  AddReverb(b, 0.2f, 0.55f, 0.55f);
  return b;
}

Buffer MutantDamage(Rng& rng) {
  Buffer b = FleshHit(rng);
  Buffer snarl = Roar(rng, 0.55f, 85, 0.35f, Curve{{0, 90}, {0.1f, 140}, {0.55f, 80}},
                      Curve{{0, 0}, {0.03f, 1}, {0.3f, 0.6f}, {0.55f, 0}}, 0.95f);
  MixInto(b, snarl, 0.02f, 1.0f);
  AddReverb(b, 0.2f, 0.5f, 0.55f);
  return b;
}

Buffer MutantDeath(Rng& rng) {
  Buffer b = Roar(rng, 2.6f, 80, 0.5f, Curve{{0, 100}, {0.3f, 130}, {1.5f, 88}, {2.6f, 40}},
                  Curve{{0, 0}, {0.1f, 1}, {1.2f, 0.75f}, {2.6f, 0}}, 1.0f);
  // The body lands at 2.0 s, while the roar is fading towards its end at 2.6 s. The noise below
  // shares this start, and the debris crackle follows 50 ms later.
  MixInto(b, Thud(0.4f, 80, 35), 2.0f, 1.1f);
  Buffer fall = ShapedNoise(0.4f, rng, Curve{{0, 1200}, {0.4f, 150}}, Curve{{0, 1}, {0.4f, 0}}, 0.8f);
  MixInto(b, fall, 2.0f, 0.7f);
  AddCrackle(b, 2.05f, 2.6f, 40, 0.2f, rng, 1500);
  AddReverb(b, 0.25f, 0.7f, 0.55f);
  return b;
}

// --- bosses: the same beasts, bigger and lower ---

Buffer BossRoar(Rng& rng) {
  // Two complete Roars of equal length, the second about an octave above the first: 108 against 55
  // Hz at 0.5 s. Each makes its own draws from rng, so they do not sound like one voice doubled.
  Buffer b = Roar(rng, 3.0f, 42, 0.3f, Curve{{0, 38}, {0.5f, 55}, {1.8f, 50}, {3.0f, 34}},
                  Curve{{0, 0}, {0.2f, 0.8f}, {0.7f, 1}, {2.2f, 0.85f}, {3.0f, 0}}, 0.85f);
  Buffer mid = Roar(rng, 3.0f, 84, 0.2f, Curve{{0, 78}, {0.5f, 108}, {1.8f, 100}, {3.0f, 70}},
                    Curve{{0, 0}, {0.25f, 0.7f}, {0.8f, 0.9f}, {2.2f, 0.7f}, {3.0f, 0}}, 0.95f);
  MixInto(b, mid, 0, 0.6f);
  Buffer rumble = ShapedNoise(3.0f, rng, Curve(160), Curve{{0, 0}, {0.5f, 1}, {2.5f, 0.8f}, {3.0f, 0}}, 0.8f);
  MixInto(b, rumble, 0, 0.9f);
  AddReverb(b, 0.3f, 0.9f, 0.6f);
  return b;
}

Buffer BossAttack(Rng& rng) {
  Buffer b = Roar(rng, 1.0f, 50, 0.35f, Curve{{0, 45}, {0.2f, 68}, {1.0f, 48}},
                  Curve{{0, 0}, {0.05f, 1}, {0.6f, 0.8f}, {1.0f, 0}}, 0.9f);
  MixInto(b, Swoosh(0.6f, 180, 1400), 0.1f, 0.8f);
  AddReverb(b, 0.25f, 0.8f, 0.6f);
  return b;
}

Buffer BossDamage(Rng& rng) {
  Buffer b = FleshHit(rng);
  // Adds weight below FleshHit, whose own thud stops at 70 Hz; this one falls to 40.
  MixInto(b, Thud(0.2f, 110, 40), 0, 0.8f);
  Buffer bellow = Roar(rng, 0.8f, 60, 0.3f, Curve{{0, 60}, {0.12f, 95}, {0.8f, 55}},
                       Curve{{0, 0}, {0.04f, 1}, {0.4f, 0.6f}, {0.8f, 0}}, 0.9f);
  MixInto(b, bellow, 0.02f, 1.0f);
  AddReverb(b, 0.25f, 0.8f, 0.6f);
  return b;
}

Buffer BossDeath(Rng& rng) {
  Buffer b = Roar(rng, 3.2f, 55, 0.4f, Curve{{0, 70}, {0.4f, 95}, {1.8f, 60}, {3.2f, 28}},
                  Curve{{0, 0}, {0.15f, 1}, {1.6f, 0.75f}, {3.2f, 0}}, 0.9f);
  // The giant crashes down and the floor shakes.
  MixInto(b, Thud(0.7f, 70, 28), 2.4f, 1.4f);
  // Lasts from 2.4 to 3.6 s, 0.4 s past the end of the roar, so the floor still shakes when the
  // voice is gone.
  Buffer quake = ShapedNoise(1.2f, rng, Curve{{0, 900}, {1.2f, 120}}, Curve{{0, 1}, {0.2f, 0.6f}, {1.2f, 0}}, 0.8f);
  MixInto(b, quake, 2.4f, 1.0f);
  AddCrackle(b, 2.45f, 3.4f, 50, 0.25f, rng, 1200);
  AddReverb(b, 0.3f, 0.9f, 0.6f);
  return b;
}

// --- projectiles, blasts and machinery ---

Buffer Projectile(Rng& rng) {
  // An energy orb in flight; a one-second loop, so every periodic part completes whole cycles.
  const float loop = 1.0f;
  // The extra 0.25 s is the same 0.25f that MakeSeamless gets at the end; change them together.
  Buffer b = Silence(loop + 0.25f);
  Oscillator hum, hum2, octave, lfo;
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    float wobble = lfo.Sine(6.0f);
    if (i % 16 == 0) bp.Set(900 + 500 * wobble, 3.0f);
    // In one second the 110, 111 and 220 Hz tones and the 6 Hz wobble complete whole cycles, and
    // so does the 1 Hz beat between the saws. A 1.5 s loop would break this: 111 * 1.5 = 166.5
    // cycles.
    float v = 0.6f * hum.Saw(110) + 0.4f * hum2.Saw(111);
    b[i] = bp.Band(v) * 0.8f + 0.25f * octave.Sine(220);
  }
  Buffer air = ShapedNoise(loop + 0.25f, rng, Curve(2400), Curve(0.5f), 1.4f, FilterMode::band);
  MixInto(b, air, 0, 0.5f);
  AddCrackle(b, 0, loop + 0.25f, 25, 0.25f, rng, 5000);
  // The noise and crackle have no period, so whole cycles alone would not hide the join.
  MakeSeamless(b, loop, 0.25f, true);
  return b;
}

Buffer BossRise(Rng& rng) {
  // The flood heaves and parts: a rush of water swelling over a low rumble, bubbles breaking
  // through it, then the water spilling off the boss's shoulders as it stands.
  Buffer b = ShapedNoise(3.4f, rng, Curve{{0, 280}, {2.6f, 1400}, {3.4f, 600}},
                         Curve{{0, 0}, {2.4f, 0.75f}, {2.9f, 1}, {3.4f, 0}}, 0.7f);
  Buffer rumble = Tone(3.4f, Wave::sine, Curve{{0, 36}, {3.4f, 50}}, Curve{{0, 0}, {2.0f, 0.7f}, {3.0f, 0.8f}, {3.4f, 0}});
  MixInto(b, rumble, 0, 1.1f);
  AddCrackle(b, 0.6f, 3.0f, 35, 0.25f, rng, 850);
  Buffer spill = ShapedNoise(1.5f, rng, Curve{{0, 4200}, {1.5f, 1300}}, Curve{{0, 1}, {0.3f, 0.8f}, {1.5f, 0}}, 0.6f);
  // Starts where the rush is loudest, at 2.9 s, and lasts until 4.4 s, a second longer than the
  // rush itself.
  MixInto(b, spill, 2.9f, 0.8f);
  AddReverb(b, 0.3f, 0.7f, 0.5f);
  return b;
}

// The 30 ms crack is only the starting buffer; the boom and the 2.6 s body, mixed in from 0, carry
// the sound. The two crackles meet at 0.9 s, the second sparser and duller, as debris settles.
Buffer Explosion(Rng& rng) {
  Buffer b = ShapedNoise(0.03f, rng, Curve(2500), Curve{{0, 1}, {0.03f, 0}}, 0.7f, FilterMode::high);
  Buffer boom = Tone(1.6f, Wave::sine, Curve{{0, 95}, {0.15f, 48}, {1.0f, 30}}, Curve{{0, 1}, {0.3f, 0.7f}, {1.6f, 0}});
  MixInto(b, boom, 0, 1.4f);
  Buffer body = ShapedNoise(2.6f, rng, Curve{{0, 5500}, {0.1f, 2200}, {0.6f, 650}, {2.6f, 140}},
                            Curve{{0, 1}, {0.15f, 0.85f}, {1.0f, 0.35f}, {2.6f, 0}}, 0.8f);
  MixInto(b, body, 0, 1.2f);
  AddCrackle(b, 0.15f, 0.9f, 70, 0.3f, rng, 2200);
  AddCrackle(b, 0.9f, 1.9f, 25, 0.2f, rng, 1600);
  Saturate(b, 2.5f);
  AddReverb(b, 0.3f, 0.8f, 0.6f);
  return b;
}

Buffer CapsuleBreak(Rng& rng) {
  Buffer b = Silence(1.6f);
  // A metal pod slams into the floor and its hatch bursts: impact, debris, venting gas.
  AddMetalHit(b, 0, 140, 1.2f, 1.0f, rng, 0.5f);
  // Only 5 ms behind the first hit, so the two fuse into one clang with a richer ring.
  AddMetalHit(b, 0.005f, 235, 0.9f, 0.7f, rng, 0.7f);
  MixInto(b, Thud(0.4f, 85, 38), 0, 1.3f);
  Buffer burst = ShapedNoise(0.5f, rng, Curve{{0, 3500}, {0.5f, 300}}, Curve{{0, 1}, {0.5f, 0}}, 0.8f);
  MixInto(b, burst, 0, 1.0f);
  // Ten small, high pieces of debris start at random between 0.05 and 0.8 s, after the main
  // impact.
  for (int k = 0; k < 10; ++k)
    AddMetalHit(b, rng.Range(0.05f, 0.8f), rng.Range(1400, 3200), 0.12f, rng.Range(0.1f, 0.3f), rng, 1.0f);
  Buffer gas = ShapedNoise(1.2f, rng, Curve{{0, 5000}, {1.2f, 3000}}, Curve{{0, 0}, {0.08f, 0.5f}, {1.2f, 0}}, 1.0f,
                           FilterMode::band);
  MixInto(b, gas, 0.05f, 0.5f);
  Saturate(b, 1.8f);
  AddReverb(b, 0.25f, 0.6f, 0.5f);
  return b;
}

Buffer Elevator(Rng& rng) {
  // The car on its way: a motor hum, cables and guides humming, a joint passing every second.
  const float loop = 3.0f;
  Buffer b = Silence(loop + 0.4f);
  Oscillator motor, motor2;
  OnePole lp;
  lp.Set(420);
  // Keeps a reference to rng and draws from it while the loop below runs, as rattle does later.
  SmoothNoise sway(rng, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    // The motor drifts by up to 1%, between 54.45 and 55.55 Hz, and the square stays an octave
    // above because it shares f. A drifting pitch does not fit whole cycles into the loop, so the
    // join is left to MakeSeamless.
    float f = 55.0f * (1.0f + 0.01f * sway.Next());
    b[i] = lp.Low(0.7f * motor.Saw(f) + 0.3f * motor2.Square(f * 2.0f)) * 0.9f;
  }
  Buffer cables = ShapedNoise(loop + 0.4f, rng, Curve(850), Curve(0.6f), 2.5f, FilterMode::band);
  SmoothNoise rattle(rng, 9.0f);
  for (float& s : cables) s *= 0.6f + 0.4f * rattle.Next();
  MixInto(b, cables, 0, 0.6f);
  Buffer rumble = ShapedNoise(loop + 0.4f, rng, Curve(180), Curve(0.8f), 0.7f);
  MixInto(b, rumble, 0, 0.6f);
  for (int k = 0; k < 3; ++k) {
    // Hits fall at 0.35, 1.35 and 2.35 s. With a 3 s loop the next one comes at 3.35 s, so the
    // one-second rhythm carries on across the repeat.
    AddMetalHit(b, 0.35f + k * 1.0f, 190, 0.35f, 0.35f, rng, 0.4f);
    MixInto(b, Thud(0.12f, 90, 60), 0.35f + k * 1.0f, 0.3f);
  }
  MakeSeamless(b, loop, 0.4f, false);
  return b;
}

// The steps follow on from one another: buzzer until 0.35 s, lock at 0.4 s, slide and motor from
// 0.45 s for 1.3 s, and the stop at 0.45 + 1.3 = 1.75 s.
Buffer ElevatorDoor(Rng& rng) {
  Buffer b = Silence(2.0f);
  // Heavy sliding leaves: a buzzer, the clunk of the lock, a long metal rumble, the stop.
  MixInto(b, Tone(0.35f, Wave::square, Curve(440), Curve{{0, 0}, {0.01f, 0.4f}, {0.33f, 0.4f}, {0.35f, 0}}, 1800), 0,
          0.5f);
  AddClick(b, 0.4f, 700, 0.9f, rng);
  AddMetalHit(b, 0.4f, 160, 0.5f, 0.6f, rng, 0.5f);
  Buffer slide = ShapedNoise(1.3f, rng, Curve{{0, 400}, {0.6f, 650}, {1.3f, 450}},
                             Curve{{0, 0}, {0.15f, 0.8f}, {1.1f, 0.7f}, {1.3f, 0}}, 1.5f, FilterMode::band);
  MixInto(b, slide, 0.45f, 1.0f);
  MixInto(b, Tone(1.3f, Wave::saw, Curve{{0, 60}, {0.3f, 85}, {1.3f, 70}}, Curve{{0, 0}, {0.2f, 0.5f}, {1.1f, 0.5f}, {1.3f, 0}},
                  450),
          0.45f, 0.8f);
  AddMetalHit(b, 1.75f, 150, 0.7f, 1.0f, rng, 0.5f);
  MixInto(b, Thud(0.2f, 90, 50), 1.75f, 0.9f);
  AddReverb(b, 0.25f, 0.6f, 0.5f);
  return b;
}

Buffer ElevatorCrash(Rng& rng) {
  Buffer b = Silence(2.4f);
  // The car drops and jams: a snapping cable, a violent jolt, metal twisting, debris.
  Buffer snap = Tone(0.3f, Wave::saw, Curve{{0, 1800}, {0.3f, 300}}, Curve{{0, 0.8f}, {0.3f, 0}}, 5000);
  MixInto(b, snap, 0, 0.5f);
  // The jolt comes at 0.22 s, before the snap has died away. Three hits, each higher and shorter
  // than the last, are spread over 30 ms so that they sound like one mass of metal giving way.
  AddMetalHit(b, 0.22f, 95, 1.6f, 1.2f, rng, 0.5f);
  AddMetalHit(b, 0.23f, 160, 1.2f, 0.9f, rng, 0.6f);
  AddMetalHit(b, 0.25f, 260, 0.9f, 0.6f, rng, 0.8f);
  MixInto(b, Thud(0.6f, 80, 30), 0.22f, 1.5f);
  Buffer burst = ShapedNoise(1.4f, rng, Curve{{0, 4000}, {0.3f, 1200}, {1.4f, 200}}, Curve{{0, 1}, {0.2f, 0.6f}, {1.4f, 0}},
                             0.8f);
  MixInto(b, burst, 0.22f, 1.1f);
  Buffer groan = Whine(1.2f, Curve{{0, 140}, {1.2f, 90}}, Curve{{0, 0}, {0.2f, 0.5f}, {1.2f, 0}}, 6);
  MixInto(b, groan, 0.6f, 0.6f);
  AddCrackle(b, 0.3f, 1.6f, 60, 0.35f, rng, 1800);
  Saturate(b, 2.2f);
  AddReverb(b, 0.3f, 0.7f, 0.5f);
  return b;
}

// --- end of level ---

Buffer WinJingle(Rng& rng) {
  Buffer b = Silence(2.6f);
  // A rising C-major arpeggio on bells, then a bright brass chord that holds.
  const float arp[] = {72, 76, 79, 84};
  // Bells ring at 0, 0.11, 0.22 and 0.33 s, and the chord enters at 0.46 s, close to where a fifth
  // step would fall. Notes are semitone numbers with 60 as middle C.
  for (int k = 0; k < 4; ++k) AddBell(b, k * 0.11f, arp[k], 0.9f, 1.2f, 3.0f, 1.5f);
  Patch brass;
  brass.unison = 3;
  brass.detuneCents = 9;
  brass.cutoff = 900;
  brass.cutoffEnv = 2800;
  brass.filterAttack = 0.06f;
  brass.filterDecay = 0.5f;
  brass.filterSustain = 0.4f;
  brass.attack = 0.03f;
  brass.sustain = 0.8f;
  brass.release = 0.6f;
  brass.vibratoHz = 5.5f;
  brass.vibratoSemitones = 0.12f;
  for (float n : {60.0f, 64.0f, 67.0f, 72.0f}) AddNote(b, 0.46f, 1.3f, n, 0.8f, brass, rng);
  AddBell(b, 0.46f, 88, 0.6f, 1.6f, 3.0f, 1.0f);
  AddReverb(b, 0.35f, 0.7f, 0.4f);
  return b;
}

Buffer LoseJingle(Rng& rng) {
  Buffer b = Silence(3.2f);
  // Four falling steps, the last one held and wavering, over a dark low drone.
  Patch horn;
  horn.unison = 2;
  horn.detuneCents = 7;
  horn.cutoff = 600;
  horn.cutoffEnv = 1400;
  horn.filterAttack = 0.08f;
  horn.filterDecay = 0.3f;
  horn.filterSustain = 0.3f;
  horn.attack = 0.04f;
  horn.sustain = 0.75f;
  horn.release = 0.4f;
  horn.vibratoHz = 4.5f;
  horn.vibratoSemitones = 0.3f;
  // As long as each of the first three notes, so the wavering belongs chiefly to the held one.
  horn.vibratoDelay = 0.3f;
  const float steps[] = {64, 63, 62};
  // Notes start 0.38 s apart and last 0.3 s, which leaves a short break between steps. Each is a
  // semitone lower, and the held 61 continues the descent at 3 * 0.38 = 1.14 s.
  for (int k = 0; k < 3; ++k) AddNote(b, k * 0.38f, 0.3f, steps[k], 0.8f, horn, rng);
  AddNote(b, 3 * 0.38f, 1.4f, 61, 0.85f, horn, rng);
  Patch drone;
  drone.saw = 0.6f;
  drone.sine = 0.6f;
  drone.cutoff = 300;
  drone.attack = 0.3f;
  drone.sustain = 1;
  drone.release = 0.8f;
  // The drone's root lies two octaves below the final 61, and 44 is a fifth above that root, so
  // the last step settles onto the drone.
  AddNote(b, 0, 2.2f, 37, 0.8f, drone, rng);
  AddNote(b, 0, 2.2f, 44, 0.5f, drone, rng);
  AddReverb(b, 0.35f, 0.7f, 0.5f);
  return b;
}

}  // namespace synth
