#include "Music.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Constants.h"
#include "Reverb.h"
#include "Voices.h"

namespace synth {

namespace {

// Bars of 4/4 at a tempo; everything below is placed in bars and beats.
struct Song {
  float bpm;
  int bars;
  float At(int bar, float beat = 0) const { return (static_cast<float>(bar) * 4 + beat) * 60.0f / bpm; }
  float Beats(float beats) const { return beats * 60.0f / bpm; }
  size_t LoopSamples() const { return SampleAt(At(bars)); }
};

// A chord by its bass root (MIDI) and the pad notes voiced near middle C.
struct Chord {
  int root;
  std::vector<int> tones;
};

Chord Triad(int root, bool minor) {
  std::vector<int> tones{root, root + (minor ? 3 : 4), root + 7};
  // Keep the pad in one register so chord changes move by small steps.
  for (int& t : tones) {
    while (t > 67) t -= 12;
    while (t < 55) t += 12;
  }
  std::sort(tones.begin(), tones.end());
  return {root, tones};
}
Chord Minor(int root) { return Triad(root, true); }
Chord Major(int root) { return Triad(root, false); }

// A melody note: beat within the bar, length in beats, MIDI pitch.
struct Note {
  float beat, beats;
  int midi;
};

// The buses of one song: music goes through the room, drums stay drier.
struct Mix {
  Buffer music, drums;
  explicit Mix(const Song& s) : music(SampleAt(s.At(s.bars) + 4.0f), 0.0f), drums(music.size(), 0.0f) {}
};

// Pre-rendered drum hits with a few variants each, so repeats do not sound machine-made.
struct Kit {
  std::vector<Buffer> kick, snare, hatClosed, hatOpen, crash;
  std::vector<Buffer> toms;  // high to low
  Kit(Rng& rng, float kickPunch, float snareSnap) {
    for (int v = 0; v < 3; ++v) {
      kick.push_back(Kick(rng, kickPunch * (0.95f + 0.05f * v)));
      snare.push_back(Snare(rng, snareSnap));
      hatClosed.push_back(HiHat(rng, false));
    }
    hatOpen.push_back(HiHat(rng, true));
    crash.push_back(Crash(rng));
    for (float hz : {210.0f, 160.0f, 120.0f, 90.0f}) toms.push_back(Tom(rng, hz));
  }
};

// One bar of a drum line: 16 steps, 'x' a hit, 'o' a softer one, '.' a rest.
void Steps(Buffer& bus, const Song& s, int bar, std::string_view steps, const std::vector<Buffer>& hits, float gain,
           Rng& rng) {
  for (size_t i = 0; i < steps.size() && i < 16; ++i) {
    if (steps[i] == '.') continue;
    float accent = steps[i] == 'x' ? 1.0f : 0.5f;
    const Buffer& hit = hits[static_cast<size_t>(rng.Int(0, static_cast<int>(hits.size())))];
    float humanise = rng.Range(0.0f, 0.004f);
    MixInto(bus, hit, s.At(bar, static_cast<float>(i) * 0.25f) + humanise, gain * accent * rng.Range(0.9f, 1.0f));
  }
}

void Melody(Buffer& bus, const Song& s, int bar, const std::vector<Note>& notes, const Patch& patch, float velocity,
            Rng& rng, int transpose = 0) {
  for (const Note& n : notes)
    AddNote(bus, s.At(bar, n.beat), s.Beats(n.beats) * 0.92f, static_cast<float>(n.midi + transpose), velocity,
            patch, rng);
}

void Pad(Buffer& bus, const Song& s, int bar, const Chord& c, const Patch& patch, float velocity, Rng& rng,
         float beats = 4) {
  for (int t : c.tones) AddNote(bus, s.At(bar), s.Beats(beats), static_cast<float>(t), velocity, patch, rng);
}

// Mixes the buses through the room, folds the tails over the start and levels the loop.
Buffer Master(const Song& s, Mix& mix, float musicReverb, float drumReverb, float roomSize) {
  Reverb room(roomSize, 0.55f), drumRoom(roomSize * 0.5f, 0.6f);
  Buffer out(mix.music.size(), 0.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    float m = mix.music[i], d = mix.drums[i];
    out[i] = m + musicReverb * room.Process(m) + d + drumReverb * drumRoom.Process(d);
  }
  RemoveDc(out);
  Normalize(out, 0.9f);
  Saturate(out, 1.2f);
  FoldTail(out, s.LoopSamples());
  Normalize(out, 0.85f);
  return out;
}

Patch WarmPad() {
  Patch p;
  p.unison = 3;
  p.detuneCents = 11;
  p.cutoff = 850;
  p.cutoffEnv = 500;
  p.filterAttack = 1.0f;
  p.filterDecay = 1.5f;
  p.filterSustain = 0.5f;
  p.resonance = 0.8f;
  p.attack = 0.6f;
  p.decay = 1.0f;
  p.sustain = 0.85f;
  p.release = 1.2f;
  p.gain = 0.55f;
  return p;
}

Patch PluckBass() {
  Patch p;
  p.saw = 0.8f;
  p.square = 0.4f;
  p.sub = 0.5f;
  p.cutoff = 320;
  p.cutoffEnv = 1300;
  p.filterDecay = 0.12f;
  p.resonance = 1.3f;
  p.attack = 0.003f;
  p.decay = 0.2f;
  p.sustain = 0.6f;
  p.release = 0.08f;
  p.drive = 0.6f;
  return p;
}

Patch Arp() {
  Patch p;
  p.saw = 0.7f;
  p.square = 0.3f;
  p.cutoff = 500;
  p.cutoffEnv = 2800;
  p.filterDecay = 0.09f;
  p.resonance = 1.4f;
  p.attack = 0.002f;
  p.decay = 0.12f;
  p.sustain = 0.0f;
  p.release = 0.12f;
  p.gain = 0.5f;
  return p;
}

Patch BrassLead() {
  Patch p;
  p.unison = 2;
  p.detuneCents = 8;
  p.cutoff = 900;
  p.cutoffEnv = 1800;
  p.filterAttack = 0.05f;
  p.filterDecay = 0.35f;
  p.filterSustain = 0.35f;
  p.attack = 0.02f;
  p.decay = 0.3f;
  p.sustain = 0.8f;
  p.release = 0.25f;
  p.vibratoHz = 5.2f;
  p.vibratoSemitones = 0.15f;
  p.vibratoDelay = 0.25f;
  p.gain = 0.6f;
  return p;
}

}  // namespace

Buffer MenuTheme(Rng& rng) {
  // Calm and watchful: A minor at 80 bpm, 12 bars (36 s). Bells and a pad open; a soft
  // beat and a flute-like tune join for the second half; the last bar's E leads home.
  Song s{80, 12};
  Mix mix(s);
  Kit kit(rng, 0.7f, 0.6f);
  const std::vector<Chord> chords{Minor(45), Major(41), Major(48), Major(43), Minor(45), Major(41),
                                  Minor(38), Major(40), Major(41), Major(43), Minor(45), Major(40)};
  Patch pad = WarmPad();
  Patch bass;
  bass.saw = 0.3f;
  bass.sine = 0.9f;
  bass.cutoff = 420;
  bass.attack = 0.02f;
  bass.sustain = 0.8f;
  bass.release = 0.5f;
  Patch flute;
  flute.saw = 0;
  flute.sine = 0.7f;
  flute.square = 0.25f;
  flute.cutoff = 1800;
  flute.attack = 0.06f;
  flute.sustain = 0.85f;
  flute.release = 0.35f;
  flute.vibratoHz = 5;
  flute.vibratoSemitones = 0.2f;
  flute.gain = 0.9f;

  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar)];
    Pad(mix.music, s, bar, c, pad, 0.8f, rng);
    AddNote(mix.music, s.At(bar), s.Beats(2.8f), static_cast<float>(c.root - 12 + 12), 0.8f, bass, rng);
    AddNote(mix.music, s.At(bar, 3), s.Beats(0.9f), static_cast<float>(c.root + 7), 0.5f, bass, rng);
    // Bells climb the chord in eighths, softer in the opening bars.
    const int pattern[] = {0, 1, 2, 1, 2, 3, 2, 1};
    for (int k = 0; k < 8; ++k) {
      int step = pattern[k];
      int midi = step < 3 ? c.tones[static_cast<size_t>(step)] + 12 : c.tones[0] + 24;
      float vel = (bar < 4 ? 0.45f : 0.6f) * (k % 2 == 0 ? 1.0f : 0.75f);
      AddBell(mix.music, s.At(bar, k * 0.5f), static_cast<float>(midi), vel, 1.1f, 2.0f, 1.2f);
    }
    if (bar >= 4) {
      Steps(mix.drums, s, bar, "x.......x.....o.", kit.kick, 0.8f, rng);
      Steps(mix.drums, s, bar, bar == 11 ? "....o.......o.oo" : "....o.......o...", kit.snare, 0.45f, rng);
      Steps(mix.drums, s, bar, "..o...o...o...o.", kit.hatClosed, 0.35f, rng);
    } else {
      Steps(mix.drums, s, bar, "........o.......", kit.hatClosed, 0.25f, rng);
    }
  }
  const std::vector<std::vector<Note>> tune{
      {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 71}},   // Am
      {{0, 2, 69}, {2, 1, 72}, {3, 1, 77}},                        // F
      {{0, 1.5f, 77}, {1.5f, 0.5f, 76}, {2, 2, 74}},               // Dm
      {{0, 1, 76}, {1, 1, 68}, {2, 2, 71}},                        // E
      {{0, 1, 69}, {1, 1, 72}, {2, 2, 77}},                        // F
      {{0, 1, 74}, {1, 1.5f, 79}, {2.5f, 0.5f, 77}, {3, 1, 76}},  // G
      {{0, 3, 76}, {3, 1, 72}},                                    // Am
      {{0, 1, 74}, {1, 1, 72}, {2, 2, 71}},                        // E
  };
  for (size_t k = 0; k < tune.size(); ++k) Melody(mix.music, s, 4 + static_cast<int>(k), tune[k], flute, 0.7f, rng);
  return Master(s, mix, 0.55f, 0.2f, 0.75f);
}

Buffer LevelTheme(Rng& rng) {
  // Tense and driving: E minor at 120 bpm, 16 bars (32 s). Bass ostinato and drums from
  // the start, a filtered arpeggio from bar 5, a brass hook in the second half, a tom fill
  // in the last bar that throws back to the top.
  Song s{120, 16};
  Mix mix(s);
  Kit kit(rng, 1.0f, 1.0f);
  const std::vector<Chord> cycle{Minor(40), Major(36), Major(38), Major(35)};
  Patch pad = WarmPad();
  pad.cutoff = 650;
  pad.gain = 0.4f;
  Patch bass = PluckBass();
  Patch arp = Arp();
  Patch lead = BrassLead();

  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = cycle[static_cast<size_t>(bar % 4)];
    Pad(mix.music, s, bar, c, pad, 0.8f, rng);
    // Eighths on the root with an octave kick on the off-beats of beats 2 and 4.
    for (int k = 0; k < 8; ++k) {
      int midi = c.root + ((k == 3 || k == 7) ? 12 : 0);
      AddNote(mix.music, s.At(bar, k * 0.5f), s.Beats(0.4f), static_cast<float>(midi), k % 2 == 0 ? 0.9f : 0.7f, bass,
              rng);
    }
    if (bar >= 4) {
      const int pattern[] = {0, 1, 2, 1, 3, 2, 1, 2, 0, 1, 2, 3, 2, 1, 2, 1};
      for (int k = 0; k < 16; ++k) {
        int step = pattern[k];
        int midi = step < 3 ? c.tones[static_cast<size_t>(step)] + 12 : c.tones[0] + 24;
        float vel = 0.55f + 0.25f * static_cast<float>((bar - 4) % 4) / 3.0f;
        AddNote(mix.music, s.At(bar, k * 0.25f), s.Beats(0.2f), static_cast<float>(midi), vel, arp, rng);
      }
    }
    if (bar < 4) {
      Steps(mix.drums, s, bar, "x...x...x...x...", kit.kick, 0.9f, rng);
      Steps(mix.drums, s, bar, "..x...x...x...x.", kit.hatClosed, 0.4f, rng);
    } else {
      Steps(mix.drums, s, bar, "x.....x.x.....x.", kit.kick, 1.0f, rng);
      Steps(mix.drums, s, bar, bar % 4 == 3 ? "....x.......x.oo" : "....x.......x...", kit.snare, 0.75f, rng);
      Steps(mix.drums, s, bar, bar == 15 ? "xoxoxoxo........" : "xoxoxoxoxoxoxoxo", kit.hatClosed, 0.35f, rng);
      if (bar % 4 == 0) Steps(mix.drums, s, bar, "x...............", kit.crash, 0.5f, rng);
    }
    if (bar == 15) {
      // Tom fill down the kit over the last two beats.
      for (int k = 0; k < 8; ++k)
        MixInto(mix.drums, kit.toms[static_cast<size_t>(k / 2)], s.At(bar, 2 + k * 0.25f), 0.7f);
    }
  }
  const std::vector<std::vector<Note>> hook{
      {{0, 0.75f, 76}, {0.75f, 0.75f, 79}, {1.5f, 1.5f, 83}, {3, 0.5f, 81}, {3.5f, 0.5f, 79}},  // Em
      {{0, 1.5f, 76}, {1.5f, 0.5f, 72}, {2, 1, 76}, {3, 1, 79}},                                 // C
      {{0, 1.5f, 78}, {1.5f, 0.5f, 81}, {2, 1, 78}, {3, 0.5f, 76}, {3.5f, 0.5f, 74}},           // D
      {{0, 2, 75}, {2, 1, 78}, {3, 1, 71}},                                                     // B
  };
  const std::vector<Note> answer{{0, 1, 75}, {1, 1, 78}, {2, 2, 83}};  // B, rising back to the top
  for (int k = 0; k < 4; ++k) Melody(mix.music, s, 8 + k, hook[static_cast<size_t>(k)], lead, 0.75f, rng);
  for (int k = 0; k < 3; ++k) Melody(mix.music, s, 12 + k, hook[static_cast<size_t>(k)], lead, 0.85f, rng);
  Melody(mix.music, s, 15, answer, lead, 0.85f, rng);
  return Master(s, mix, 0.35f, 0.15f, 0.6f);
}

Buffer BossTheme(Rng& rng) {
  // Relentless: C minor at 150 bpm, 16 bars (25.6 s). A distorted sixteenth bass, power
  // stabs on the syncopation, pounding drums; a brass theme takes over in the second half.
  Song s{150, 16};
  Mix mix(s);
  Kit kit(rng, 1.2f, 1.2f);
  const std::vector<Chord> first{Minor(36), Major(32), Minor(41), Major(43)};
  const std::vector<Chord> second{Minor(36), Major(37), Major(32), Major(43)};
  Patch pad = WarmPad();
  pad.cutoff = 700;
  pad.gain = 0.4f;
  Patch bass = PluckBass();
  bass.drive = 2.0f;
  bass.cutoff = 380;
  bass.cutoffEnv = 1800;
  bass.decay = 0.1f;
  Patch stab;
  stab.unison = 3;
  stab.detuneCents = 14;
  stab.cutoff = 1400;
  stab.cutoffEnv = 2500;
  stab.filterDecay = 0.12f;
  stab.attack = 0.003f;
  stab.decay = 0.15f;
  stab.sustain = 0.3f;
  stab.release = 0.12f;
  stab.drive = 1.5f;
  stab.gain = 0.5f;
  Patch lead = BrassLead();
  lead.cutoff = 1100;
  lead.drive = 0.8f;

  const std::string_view bassSteps = "x.xxx.xxx.xxx.xx";
  const std::string_view stabSteps = "x..x..x...x..x..";
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = (bar / 4) % 2 == 0 ? first[static_cast<size_t>(bar % 4)] : second[static_cast<size_t>(bar % 4)];
    Pad(mix.music, s, bar, c, pad, 0.8f, rng);
    for (int k = 0; k < 16; ++k) {
      if (bassSteps[static_cast<size_t>(k)] == '.') continue;
      int midi = c.root + (k == 14 ? 12 : 0);
      AddNote(mix.music, s.At(bar, k * 0.25f), s.Beats(0.2f), static_cast<float>(midi), k % 4 == 0 ? 1.0f : 0.75f,
              bass, rng);
    }
    for (int k = 0; k < 16; ++k) {
      if (stabSteps[static_cast<size_t>(k)] == '.') continue;
      // Root, fifth and octave: a power chord that sits under the lead.
      for (int interval : {12, 19, 24})
        AddNote(mix.music, s.At(bar, k * 0.25f), s.Beats(0.22f), static_cast<float>(c.root + interval), 0.8f, stab, rng);
    }
    if (bar < 4) {
      Steps(mix.drums, s, bar, "x...x...x...x...", kit.kick, 1.0f, rng);
      Steps(mix.drums, s, bar, "x.x.x.x.x.x.x.x.", kit.hatClosed, 0.35f, rng);
      if (bar == 3) Steps(mix.drums, s, bar, "............xxxx", kit.snare, 0.6f, rng);
    } else {
      Steps(mix.drums, s, bar, "x.x.x.x.x.x.xx.x", kit.kick, 1.0f, rng);
      Steps(mix.drums, s, bar, bar % 4 == 3 ? "....x.......xoxx" : "....x.......x...", kit.snare, 0.8f, rng);
      Steps(mix.drums, s, bar, "x.x.x.x.x.x.x.o.", kit.hatClosed, 0.35f, rng);
      Steps(mix.drums, s, bar, "..............x.", kit.hatOpen, 0.25f, rng);
      if (bar % 4 == 0) Steps(mix.drums, s, bar, "x...............", kit.crash, 0.55f, rng);
    }
    if (bar == 15)
      for (int k = 0; k < 8; ++k)
        MixInto(mix.drums, kit.toms[static_cast<size_t>(k / 2)], s.At(bar, 2 + k * 0.25f), 0.75f);
  }
  // The theme is stated over the first cycle, then answered over the darker second one.
  const std::vector<std::vector<Note>> statement{
      {{0, 1, 72}, {1, 1, 75}, {2, 1.5f, 79}, {3.5f, 0.5f, 77}},  // Cm
      {{0, 1.5f, 75}, {1.5f, 0.5f, 72}, {2, 1, 75}, {3, 1, 80}},  // Ab
      {{0, 1.5f, 80}, {1.5f, 0.5f, 77}, {2, 1, 72}, {3, 1, 68}},  // Fm
      {{0, 1, 71}, {1, 1, 74}, {2, 1, 77}, {3, 1, 79}},           // G
  };
  const std::vector<std::vector<Note>> answer{
      {{0, 1, 72}, {1, 1, 75}, {2, 1.5f, 79}, {3.5f, 0.5f, 77}},   // Cm
      {{0, 1.5f, 77}, {1.5f, 0.5f, 80}, {2, 1, 77}, {3, 1, 73}},  // Db
      {{0, 2, 75}, {2, 1, 72}, {3, 1, 68}},                        // Ab
      {{0, 1, 71}, {1, 1, 74}, {2, 2, 79}},                        // G
  };
  for (int k = 0; k < 4; ++k) Melody(mix.music, s, 8 + k, statement[static_cast<size_t>(k)], lead, 0.8f, rng);
  for (int k = 0; k < 4; ++k) Melody(mix.music, s, 12 + k, answer[static_cast<size_t>(k)], lead, 0.9f, rng);
  return Master(s, mix, 0.3f, 0.12f, 0.55f);
}

}  // namespace synth
