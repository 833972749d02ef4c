#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"

namespace velmora::test {

// Little-endian RIFF fields, appended one after another.
struct RiffBytes {
  std::vector<uint8_t> b;
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U16(uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  // A push per byte keeps g++ 12 from a false overflow warning.
  void Tag(const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  }
};

// Writes a 16-bit PCM WAV of a quiet sine; `seconds` long at `rate`.
inline void WriteWav(const std::filesystem::path& path, float seconds, int rate = 22050, int channels = 1) {
  std::filesystem::create_directories(path.parent_path());
  const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate) + 0.5f);
  const uint32_t data = frames * 2u * static_cast<uint32_t>(channels);
  RiffBytes w;
  w.Tag("RIFF");
  w.U32(36 + data);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);
  w.U16(static_cast<uint16_t>(channels));
  w.U32(static_cast<uint32_t>(rate));
  w.U32(static_cast<uint32_t>(rate * channels * 2));
  w.U16(static_cast<uint16_t>(channels * 2));
  w.U16(16);
  w.Tag("data");
  w.U32(data);
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      w.U16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(0.05 * i))));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(w.b.data()),
                                               static_cast<std::streamsize>(w.b.size()));
}

// Points the generated and assets folders at a fresh scratch folder for one test, with
// clips of known lengths: "SFX/half" 0.5 s, "SFX/tick" 0.1 s, "Music/loop" 1 s.
class ScratchContent : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGenerated = Resources::GeneratedDir();
    savedAssets = Resources::AssetsDir();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           (std::string("velmora-audio-") + info->test_suite_name() + "-" + info->name() + "-" +
            std::to_string(getpid()));
    std::filesystem::remove_all(root);
    Resources::SetGeneratedDir(root / "generated");
    Resources::SetAssetsDir(root / "assets");
    WriteWav(root / "generated/audio/SFX/half.wav", 0.5f);
    WriteWav(root / "generated/audio/SFX/tick.wav", 0.1f);
    WriteWav(root / "generated/audio/Music/loop.wav", 1.0f);
  }
  void TearDown() override {
    Resources::SetGeneratedDir(savedGenerated);
    Resources::SetAssetsDir(savedAssets);
    std::filesystem::remove_all(root);
  }
  void WriteAsset(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / "assets" / relative).parent_path());
    std::ofstream(root / "assets" / relative) << text;
  }

  std::filesystem::path root, savedGenerated, savedAssets;
};

}  // namespace velmora::test
