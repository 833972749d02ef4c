// velmora_synth: renders every sound clip of the game into an audio folder.
//   velmora_synth <audio-dir> [clip-name...]
// With names, only those clips are made (for working on one recipe). Output is the same on
// every run: each clip draws from its own random stream seeded by its name.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClipTable.h"
#include "Constants.h"
#include "WavFile.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

Buffer Render(const ClipRecipe& recipe) {
  Rng rng(Rng::SeedFromName(recipe.name));
  Buffer b = recipe.make(rng);
  if (recipe.loop) {
    Normalize(b, recipe.peak);
  } else {
    RemoveDc(b);
    Normalize(b, recipe.peak);
    TrimTail(b);
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmora_synth <audio-dir> [clip-name...]\n");
    return 2;
  }
  const fs::path outDir = argv[1];
  std::vector<const ClipRecipe*> jobs;
  for (const ClipRecipe& r : AllClips()) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || r.name == std::string(argv[i]);
    if (wanted) jobs.push_back(&r);
  }
  if (jobs.empty()) {
    std::fprintf(stderr, "velmora_synth: no clip of that name\n");
    return 2;
  }
  // Music loops are the longest jobs; start them first so the threads finish together.
  std::stable_sort(jobs.begin(), jobs.end(), [](const ClipRecipe* a, const ClipRecipe* b) {
    return std::string(a->name).rfind("Music/", 0) == 0 && std::string(b->name).rfind("Music/", 0) != 0;
  });

  const auto started = std::chrono::steady_clock::now();
  std::vector<double> seconds(jobs.size(), 0.0);
  std::vector<std::string> errors;
  std::mutex errorLock;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      Buffer b = Render(*jobs[i]);
      seconds[i] = static_cast<double>(b.size()) / kSampleRate;
      std::string error;
      if (!WavFile::WriteMono16(outDir / (std::string(jobs[i]->name) + ".wav"), b, kSampleRate, &error)) {
        std::lock_guard<std::mutex> lock(errorLock);
        errors.push_back(error);
      }
    }
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();

  for (const std::string& e : errors) std::fprintf(stderr, "velmora_synth: %s\n", e.c_str());
  if (!errors.empty()) return 1;

  // The manifest lists what was made; the build uses it as the mark that the clips are current.
  if (argc == 2) {
    std::ofstream manifest(outDir / "clips.txt", std::ios::trunc);
    for (size_t i = 0; i < jobs.size(); ++i) manifest << jobs[i]->name << '\t' << seconds[i] << '\n';
    if (!manifest) {
      std::fprintf(stderr, "velmora_synth: cannot write %s\n", (outDir / "clips.txt").c_str());
      return 1;
    }
  }
  double total = 0;
  for (double s : seconds) total += s;
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("velmora_synth: %zu clips, %.1f s of sound, made in %.2f s\n", jobs.size(), total, took);
  return 0;
}
