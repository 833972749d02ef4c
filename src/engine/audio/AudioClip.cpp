/*
 * Turns WAV files into shared, in-memory 16-bit clips. Load maps a resource path to a file, looks
 * that file up in a process-wide cache and, on a miss, reads it whole and passes the bytes to
 * Decode, which walks the RIFF chunks and checks the format before converting samples. The content
 * reader at the end goes through Load and reports its error to the load context. Failures are not
 * cached, so a later request for the same path tries again.
 */
#include "engine/audio/AudioClip.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"

namespace velmora {

namespace {

// Assembles the value byte by byte, so the result is little-endian on any host: 10 01 00 00 in hex
// gives 272. Each byte is widened before its shift, which keeps a top byte of 128 or more out of a
// signed int's sign bit. The caller must ensure that four bytes exist at `at`.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

// Clips by the file they came from, so a test that points the generated folder elsewhere
// gets that folder's clips.
struct ClipCache {
  // Load holds this from lookup to insertion, so two threads asking for the same clip decode it
  // once.
  std::mutex lock;
  // Entries are never erased or replaced, which is what lets Load hand out raw pointers.
  std::map<std::string, std::unique_ptr<AudioClip>> byFile;
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

}  // namespace

std::optional<AudioClip> AudioClip::Decode(std::string name, const std::vector<uint8_t>& bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<AudioClip> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The size test comes first because Tag indexes without a bounds check, and the second tag ends
  // at byte 12.
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return fail("not a RIFF/WAVE file");

  bool haveFormat = false, haveData = false;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  size_t dataAt = 0, dataSize = 0;
  // Each pass needs a full 8-byte chunk header; a shorter tail ends the walk without an error.
  // Unknown chunks are skipped, and format and data may come in either order because nothing is
  // converted until the walk is over.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = U32(bytes, at + 4);
    size_t body = at + 8;
    // Compares with the bytes left instead of adding to `body`, so a huge size cannot wrap. The
    // loop condition keeps `body` within the file, so the subtraction cannot go below zero.
    if (size > bytes.size() - body) {
      std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
      return fail("chunk \"" + id + "\" runs past the end of the file (truncated?)");
    }
    if (Tag(bytes, at, "fmt ")) {
      if (size < 16) return fail("format chunk too short");
      format = U16(bytes, body);
      channels = U16(bytes, body + 2);
      rate = U32(bytes, body + 4);
      blockAlign = U16(bytes, body + 12);
      bits = U16(bytes, body + 14);
      // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
      if (format == 0xFFFE && size >= 40) format = U16(bytes, body + 24);
      haveFormat = true;
    } else if (Tag(bytes, at, "data")) {
      dataAt = body;
      dataSize = size;
      haveData = true;
    }
    // With a body at 44 and a size of 5, the next header is at 50. A missing pad byte after the
    // last chunk only ends the loop.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFormat) return fail("no format chunk");
  if (!haveData) return fail("no data chunk");
  if (format != 1) return fail("unsupported encoding " + std::to_string(format) + " (only PCM)");
  if (bits != 8 && bits != 16) return fail("unsupported sample size of " + std::to_string(bits) + " bits (8 or 16)");
  if (channels < 1 || channels > 8) return fail("unsupported channel count " + std::to_string(channels));
  if (rate < 1000 || rate > 192000) return fail("unsupported sample rate " + std::to_string(rate));
  // For 16-bit stereo this expects 2 * 16 / 8 = 4. The checks above rule out zero channels and
  // bits, so a block size that passes here is nonzero and can divide the data size next.
  if (blockAlign != channels * bits / 8) return fail("frame size does not match channels and sample size");
  if (dataSize % blockAlign != 0) return fail("data is not a whole number of frames");

  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = static_cast<int>(rate);
  clip.channels = channels;
  // Counts samples over all channels, not frames: 400 bytes of 16-bit stereo are 200 samples, or
  // 100 frames.
  const size_t count = dataSize / (bits / 8);
  const uint8_t* data = bytes.data() + dataAt;
  if (bits == 16 && std::endian::native == std::endian::little) {
    // The file's little-endian samples are already ours: one copy, not a loop over them.
    clip.samples.resize(count);
    std::memcpy(clip.samples.data(), data, count * sizeof(int16_t));
  } else {
    // 8-bit samples are unsigned with silence at 128, so they are centred and then scaled: 0
    // becomes -32768, 128 becomes 0 and 255 becomes 32512.
    clip.samples.reserve(count);
    for (size_t i = 0; i < count; ++i)
      clip.samples.push_back(bits == 16 ? static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8)
                                        : static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8));
  }
  // Frames over rate, so 22050 frames at 44100 give 0.5 s whatever the channel count. An empty
  // data chunk yields a clip of length 0, not an error.
  clip.length = static_cast<float>(static_cast<double>(clip.frames()) / rate);
  return clip;
}

const AudioClip* AudioClip::Load(std::string_view resourcePath, std::string* error) {
  const std::string path(resourcePath);
  if (path.empty()) {
    if (error) *error = "empty audio clip path";
    return nullptr;
  }
  std::string why;
  // Runs before the file lookup, so a refused path is reported with its own reason and not as a
  // missing file.
  if (!Resources::Confined(Resources::GeneratedDir() / "audio", path + ".wav", &why)) {
    if (error) *error = "no audio clip \"" + path + "\" (" + why + ")";
    return nullptr;
  }
  std::optional<std::filesystem::path> file = Resources::AudioClip(path);
  if (!file) {
    if (error) *error = "no audio clip \"" + path + "\" (no file generated/audio/" + path + ".wav)";
    return nullptr;
  }
  ClipCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  // Keyed by the normalised file path, so spellings that differ only by parts like "./" share one
  // clip, which keeps the name it was first requested by.
  const std::string key = file->lexically_normal().string();
  if (auto it = cache.byFile.find(key); it != cache.byFile.end()) return it->second.get();

  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    if (error) *error = "audio clip \"" + path + "\": cannot open generated/audio/" + path + ".wav";
    return nullptr;
  }
  // Read whole: a byte at a time through the stream was most of a level's load.
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Shrinks to what was really read, so Decode never sees the zero filler of a short read.
    bytes.resize(static_cast<size_t>(in.gcount()));
  }
  std::optional<AudioClip> clip = Decode(path, bytes, &why);
  if (!clip) {
    if (error) *error = "audio clip \"" + path + "\": generated/audio/" + path + ".wav: " + why;
    return nullptr;
  }
  clip->file = *file;
  auto owned = std::make_unique<AudioClip>(std::move(*clip));
  // Taken before the move into the cache, which leaves `owned` empty.
  const AudioClip* raw = owned.get();
  cache.byFile.emplace(key, std::move(owned));
  return raw;
}

void FieldTraits<const AudioClip*>::Read(const json& j, const AudioClip*& out, LoadContext& ctx) {
  // An explicit null clears the field, while an empty string goes on to Load and fails.
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string())
    ctx.Fail(std::string("expected an audio clip path such as \"SFX/shot\", got ") + JsonKindName(j));
  std::string error;
  out = AudioClip::Load(j.get<std::string>(), &error);
  if (!out) ctx.Fail(error);
}

}  // namespace velmora
