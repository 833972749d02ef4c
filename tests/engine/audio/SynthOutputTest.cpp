// The synthesiser's clips, as the build made them: every one readable and sane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Tests the sound files a synthesiser program wrote during the build. The first test walks the
// manifest, reads each WAV as raw bytes to check its header fields, then decodes the same bytes to
// check length and loudness. The second goes through the game's own lookup by resource path, and
// the third runs the synthesiser again and compares bytes. A non-empty VELMORA_GENERATED_DIR
// replaces the default folder for direct file reads here; an empty value counts as unset.
fs::path GeneratedAudio() {
  const char* env = std::getenv("VELMORA_GENERATED_DIR");
  return (env && *env ? fs::path(env) : Resources::GeneratedDir()) / "audio";
}

// A file that can't be opened gives an empty vector, not an error, so callers must check the size
// before they index or compare.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: bytes 22 56 00 00 (hex) give 0x5622, which is 22050. The top byte is cast first
// because a value of 128 or more shifted by 24 would not fit a signed int. The caller guarantees
// that at + 3 is inside the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

struct ManifestLine {
  std::string name;
  double seconds;
};

// A line is a name, a tab and a length in seconds. Lines that don't parse are skipped and a
// missing file gives an empty list, so the minimum count in the test below is what catches a
// broken manifest.
std::vector<ManifestLine> ReadManifest() {
  std::vector<ManifestLine> lines;
  std::ifstream in(GeneratedAudio() / "clips.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    ManifestLine m;
    if (std::getline(fields, m.name, '\t') && fields >> m.seconds) lines.push_back(m);
  }
  return lines;
}

}  // namespace

TEST(SynthOutput, EveryClipIsA16BitMonoWavOfItsStatedLengthAndNotSilent) {
  std::vector<ManifestLine> manifest = ReadManifest();
  ASSERT_GE(manifest.size(), 30u) << "no clip list at " << GeneratedAudio() / "clips.txt";
  for (const ManifestLine& m : manifest) {
    SCOPED_TRACE(m.name);
    std::vector<uint8_t> bytes = ReadBytes(GeneratedAudio() / (m.name + ".wav"));
    // The fixed offsets below reach byte 35, so a short or missing file has to stop the test here.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U16(bytes, 20), 1) << "PCM";
    EXPECT_EQ(U16(bytes, 22), 1) << "mono";
    EXPECT_EQ(U32(bytes, 24), 22050u);
    EXPECT_EQ(U16(bytes, 34), 16) << "bits per sample";

    std::string error;
    std::optional<AudioClip> clip = AudioClip::Decode(m.name, bytes, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length, m.seconds, 1e-3);
    EXPECT_GT(clip->length, 0.05f);
    EXPECT_LE(clip->length, 40.0f);

    double sum = 0;
    size_t clipped = 0;
    for (int16_t s : clip->samples) {
      // Squared as double: two samples of -32768 would already sum to 2^31, one more than an int
      // holds.
      sum += static_cast<double>(s) * s;
      clipped += (s == 32767 || s == -32767 || s == -32768);
    }
    double rms = std::sqrt(sum / static_cast<double>(clip->samples.size())) / 32768.0;
    // 0.01 of full scale is an RMS of about 328 sample steps. A clip with no samples gives 0/0, a
    // NaN, which fails this comparison too.
    EXPECT_GT(rms, 0.01) << "too quiet to hear";
    EXPECT_LE(clipped, 2u) << "samples at full scale: the clip distorts";
  }
}

TEST(SynthOutput, TheClipsTheGameNamesAreFoundByResourcePath) {
  struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Expected clips[] = {
      {"SFX/shot", 0.1f, 2},           {"SFX/reload", 0.4f, 2.5f},       {"SFX/empty_click", 0.02f, 1},
      {"SFX/click", 0.02f, 1},         {"SFX/door_open", 0.4f, 4},       {"SFX/jail_door_open", 0.4f, 4},
      {"SFX/hurt", 0.1f, 2},           {"SFX/zombie_growl", 0.5f, 4},    {"SFX/robot_shoot", 0.1f, 3},
      {"SFX/robot_ricochet", 0.1f, 3}, {"SFX/mutant_death", 0.5f, 6},    {"SFX/boss_roar", 0.5f, 6},
      {"SFX/capsule_break", 0.3f, 4},  {"SFX/elevator_door", 0.3f, 5},   {"SFX/elevator_crash", 0.3f, 5},
      {"SFX/win", 0.5f, 5},            {"SFX/lose", 0.5f, 5},            {"Music/menu_theme", 20, 40},
      {"Music/level_theme", 20, 40},   {"Music/boss_theme", 20, 40},
  };
  for (const Expected& e : clips) {
    SCOPED_TRACE(e.name);
    std::string error;
    const AudioClip* clip = AudioClip::Load(e.name, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, e.name);
    EXPECT_GE(clip->length, e.minSeconds);
    EXPECT_LE(clip->length, e.maxSeconds);
  }
}

TEST(SynthOutput, TheSameClipsComeOutOfEveryRun) {
  // The process id keeps parallel runs apart; the folder is cleared first in case an earlier
  // process had the same id.
  const fs::path scratch = fs::temp_directory_path() / ("velmora-synth-again-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  const std::string command = std::string("\"") + VELMORA_SYNTH_PATH + "\" \"" + scratch.string() +
                              "\" SFX/zombie_growl SFX/explosion Music/boss_theme > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"SFX/zombie_growl", "SFX/explosion", "Music/boss_theme"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> again = ReadBytes(scratch / (std::string(name) + ".wav"));
    // Two missing files would both read as empty and compare equal, so emptiness is ruled out
    // first.
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(again == ReadBytes(GeneratedAudio() / (std::string(name) + ".wav")));
  }
  fs::remove_all(scratch);
}
