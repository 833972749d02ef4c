#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

// 16-bit mono PCM WAV output; samples are floats in [-1, 1] (clipped beyond).
class WavFile {
 public:
  // Writes the file, creating missing folders; false with a reason on failure.
  static bool WriteMono16(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                          std::string* error);
};

}  // namespace synth
