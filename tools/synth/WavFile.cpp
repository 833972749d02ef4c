/*
 * Builds the whole WAV image in memory, header then samples, and writes it to a temporary file
 * that is renamed over the target. Each reported failure returns false and fills error, which may
 * be null.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {

namespace {
// Low byte first, as WAV requires, whatever the host's byte order.
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters, without a terminator.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool WavFile::WriteMono16(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                          std::string* error) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // Counts everything after this field: the 44-byte header less 8, plus data. 100 samples give
  // 236.
  PutU32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, 1);  // mono
  PutU32(bytes, static_cast<uint32_t>(sampleRate));
  PutU32(bytes, static_cast<uint32_t>(sampleRate) * 2);
  PutU16(bytes, 2);   // block align
  PutU16(bytes, 16);  // bits per sample
  PutTag(bytes, "data");
  PutU32(bytes, dataBytes);
  for (float s : samples) {
    // Unclamped, 1.5 would scale to 49150 and overflow 16 bits.
    float c = std::clamp(s, -1.0f, 1.0f);
    auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
    PutU16(bytes, static_cast<uint16_t>(v));
  }

  std::error_code ec;
  // The result is not checked here; a missing folder shows up when the open fails.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Write beside the target and rename, so a reader never sees half a file.
  std::filesystem::path temp = path;
  temp += ".part";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = "cannot open " + temp.string() + " for writing";
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot rename " + temp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace synth
