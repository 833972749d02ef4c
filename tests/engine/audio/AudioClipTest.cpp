/*
 * Checks how WAV bytes become an AudioClip, first through Decode on byte vectors built in memory,
 * then through Load on files in a scratch folder. WavBytes turns a WavSpec into a whole file, so a
 * test changes just the fields it is about and leaves the rest valid. The failure tests match
 * error text as well as the failed result, which ties each refusal to its cause.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"

using namespace velmora;
using velmora::test::RiffBytes;

namespace {

// A WAV file's bytes with every header field under the test's control.
struct WavSpec {
  uint16_t format = 1, channels = 1, bits = 16;
  uint32_t rate = 22050;
  std::vector<uint8_t> data = std::vector<uint8_t>(8, 0);
  int64_t declaredData = -1;  // the data chunk's size field; -1 = the real size
  bool withData = true;
};

std::vector<uint8_t> WavBytes(const WavSpec& w) {
  RiffBytes out;
  std::vector<uint8_t>& b = out.b;
  out.Tag("RIFF");
  // The outer RIFF size stays 0 and the good files below must still decode, so a decoder that
  // checks this total would break these tests.
  out.U32(0);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.U32(16);
  out.U16(w.format);
  out.U16(w.channels);
  out.U32(w.rate);
  out.U32(w.rate * w.channels * w.bits / 8);
  out.U16(static_cast<uint16_t>(w.channels * w.bits / 8));
  out.U16(w.bits);
  // An unknown chunk first, with an odd size: readers must skip it and its pad byte.
  out.Tag("LIST");
  out.U32(3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  if (w.withData) {
    out.Tag("data");
    out.U32(w.declaredData >= 0 ? static_cast<uint32_t>(w.declaredData) : static_cast<uint32_t>(w.data.size()));
    b.insert(b.end(), w.data.begin(), w.data.end());
  }
  return b;
}

}  // namespace

TEST(AudioClipDecode, ReadsPcmOf8And16BitsAndAnyChannelCount) {
  WavSpec stereo8;
  stereo8.bits = 8;
  stereo8.channels = 2;
  stereo8.rate = 8000;
  // 8-bit samples are unsigned with silence at 128, so each becomes (v - 128) * 256: 255 gives
  // 32512 and 0 gives -32768.
  stereo8.data = {128, 255, 0, 128};  // two frames: (0, max), (min, 0)
  std::string error;
  auto clip = AudioClip::Decode("SFX/x", WavBytes(stereo8), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->frames(), 2u);
  EXPECT_FLOAT_EQ(clip->length, 2.0f / 8000);
  EXPECT_EQ(clip->samples, (std::vector<int16_t>{0, 127 << 8, -32768, 0}));

  WavSpec mono16;
  // Little-endian pairs: FF FF is -1, 00 80 is -32768 and FF 7F is 32767, so both ends of the
  // range are covered.
  mono16.data = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F};
  clip = AudioClip::Decode("SFX/y", WavBytes(mono16), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, -1, -32768, 32767}));
  EXPECT_FLOAT_EQ(clip->length, 4.0f / 22050);
}

TEST(AudioClipDecode, RejectsWhatItCannotPlayWithTheReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  WavSpec truncated;
  truncated.declaredData = 1000;
  WavSpec floats;
  floats.format = 3;
  floats.bits = 32;
  WavSpec deep;
  deep.bits = 24;
  // Nine bytes are three whole 24-bit frames, so the sample width is what gets reported, not a
  // ragged end.
  deep.data.resize(9);
  WavSpec noData;
  noData.withData = false;
  WavSpec ragged;
  // Seven bytes make three 16-bit frames and one spare byte.
  ragged.data.resize(7);
  const std::string text = "not a sound at all";
  const Case cases[] = {
      {"empty file", {}, "not a RIFF/WAVE file"},
      {"text file", std::vector<uint8_t>(text.begin(), text.end()), "not a RIFF/WAVE file"},
      {"data chunk longer than the file", WavBytes(truncated), "runs past the end of the file"},
      {"float samples", WavBytes(floats), "only PCM"},
      {"24-bit samples", WavBytes(deep), "8 or 16"},
      {"no data chunk", WavBytes(noData), "no data chunk"},
      {"half a frame at the end", WavBytes(ragged), "whole number of frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AudioClip::Decode("SFX/bad", c.bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

class AudioClipLoad : public test::ScratchContent {};

TEST_F(AudioClipLoad, LoadsOnceByResourcePathAndSaysWhyWhenItCannot) {
  std::string error;
  const AudioClip* half = AudioClip::Load("SFX/half", &error);
  ASSERT_NE(half, nullptr) << error;
  EXPECT_EQ(half->name, "SFX/half");
  EXPECT_NEAR(half->length, 0.5f, 1e-4);
  EXPECT_EQ(AudioClip::Load("SFX/half"), half) << "a clip is read once and shared";

  EXPECT_EQ(AudioClip::Load("SFX/missing", &error), nullptr);
  EXPECT_NE(error.find("no audio clip \"SFX/missing\""), std::string::npos) << error;
  EXPECT_NE(error.find("generated/audio/SFX/missing.wav"), std::string::npos) << error;
  // From generated/audio/ this path leads back to the real half.wav, so the path's form is what is
  // refused, not an absent file.
  EXPECT_EQ(AudioClip::Load("../audio/SFX/half", &error), nullptr) << "clip paths stay inside generated/audio/";
  EXPECT_NE(error.find("climbs out"), std::string::npos) << error;

  // The stream is a temporary, closed and flushed at the end of the statement, before Load reads
  // the file. After the 12-byte header, the four bytes left cannot hold a chunk's tag and size.
  std::ofstream(root / "generated/audio/SFX/broken.wav") << "RIFF....WAVEjunk";
  EXPECT_EQ(AudioClip::Load("SFX/broken", &error), nullptr);
  EXPECT_NE(error.find("SFX/broken"), std::string::npos) << error;
  EXPECT_NE(error.find("no format chunk"), std::string::npos) << error;

  EXPECT_EQ(AudioClip::Load("", &error), nullptr);
  EXPECT_EQ(error, "empty audio clip path");
}
