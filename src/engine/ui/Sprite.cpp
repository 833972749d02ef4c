/*
 * Resolves sprite paths from content to shared assets. FieldTraits::Read checks the JSON value and
 * the path, then Sprite::Load finds the file, reads its size and border and caches the result by
 * file path. One asset per file is what lets Sprite compare by pointer.
 */
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/FieldTraits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"

namespace velmora {

namespace {

// The side file is optional: when it is absent, malformed or lacks a four-element border array,
// the border stays at zero.
void ReadBorder(SpriteAsset& s) {
  std::filesystem::path side = s.file;
  side.replace_extension(".json");
  std::ifstream in(side);
  if (!in) return;
  // With exceptions off, a parse error yields a discarded value, which fails the is_object test
  // below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("border") || !j["border"].is_array() || j["border"].size() != 4) return;
  for (size_t i = 0; i < 4; ++i)
    detail::FiniteFloat(j["border"][i], s.border[i]);
}

}  // namespace

Sprite Sprite::Load(const std::string& resourcePath) {
  // Keyed by the generated folder too, so tests that move it get fresh files.
  static std::map<std::string, std::shared_ptr<const SpriteAsset>> cache;
  auto file = Resources::Sprite(resourcePath);
  if (!file) return {};
  std::string key = file->string();
  if (auto it = cache.find(key); it != cache.end()) return Sprite{it->second};
  auto asset = std::make_shared<SpriteAsset>();
  asset->resourcePath = resourcePath;
  asset->file = *file;
  int channels = 0;
  // stbi_info reads the dimensions without decoding the pixels. A failure returns before the cache
  // is written, so a later call tries again.
  if (!stbi_info(key.c_str(), &asset->width, &asset->height, &channels)) return {};
  ReadBorder(*asset);
  cache[key] = asset;
  return Sprite{asset};
}

void FieldTraits<Sprite>::Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
  // Null is accepted and clears the field to an empty sprite.
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail(std::string("expected a sprite path string, got ") + JsonKindName(j));
  std::string path = j.get<std::string>();
  std::string why;
  // Checked before loading so that a rejected path reports its own reason rather than a missing
  // file.
  if (!Resources::Confined(Resources::GeneratedDir() / "sprites", path + ".png", &why))
    ctx.Fail("no sprite \"" + path + "\" (" + why + ")");
  out = Sprite::Load(path);
  if (!out) ctx.Fail("no sprite \"" + path + "\" (expected generated/sprites/" + path + ".png)");
}

}  // namespace velmora
