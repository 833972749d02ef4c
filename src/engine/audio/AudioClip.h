#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class LoadContext;

// A sound read from a generated WAV by resource path ("SFX/shot" is
// <generated>/audio/SFX/shot.wav). Clips are read once and shared; they never change.
class AudioClip {
 public:
  std::string name;            // the resource path, "SFX/shot"
  std::filesystem::path file;  // the WAV it was read from
  int sampleRate = 0;          // frames per second
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved by channel
  float length = 0;              // seconds

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }

  // The clip at a resource path, loaded on first use and kept for the program's life.
  // Null when there is no such clip or its file cannot be read; `error` then says why.
  static const AudioClip* Load(std::string_view resourcePath, std::string* error = nullptr);
  // Decodes a RIFF/WAVE file of 8- or 16-bit PCM; nullopt with the reason when it is not one.
  static std::optional<AudioClip> Decode(std::string name, const std::vector<uint8_t>& bytes, std::string* error);
};

// Content names a clip by its resource path: "clip": "SFX/shot" (null for none).
template <class T>
struct FieldTraits;
template <>
struct FieldTraits<const AudioClip*> {
  static void Read(const nlohmann::json& j, const AudioClip*& out, LoadContext& ctx);
};

}  // namespace velmora
