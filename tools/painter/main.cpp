// velmora_painter OUT_DIR [--sheet FILE] [--only TEXT]: paints every sprite of the game into
// OUT_DIR/<resource path>.png (with a .json slicing border where the sprite has one) and
// lists them in OUT_DIR/sprites.txt, written last as the build's stamp.
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SpriteBook.h"
#include "TextMask.h"

namespace fs = std::filesystem;
using namespace painter;

namespace {

// Every sprite side by side on a neutral background, to look them over in one picture.
bool WriteSheet(const std::vector<std::pair<const SpriteRecipe*, Raster>>& painted, const std::string& path) {
  // Each cell keeps an 8-pixel margin per side, so a sprite gets at most 256 by 256 pixels.
  const int cell = 272, cols = 6;
  // Rounds up so a part-filled last row still gets space: 7 sprites give (7 + 5) / 6 = 2 rows.
  int rows = static_cast<int>((painted.size() + cols - 1) / cols);
  Raster sheet(cell * cols, cell * rows, 1);
  sheet.Fill(sheet.Coverage([](V2) { return -1.0f; }), [](V2 p) {
    // Squares of 16 alternate by the parity of column plus row: (20, 5) gives 1 + 0, odd, so dark.
    bool dark = (static_cast<int>(p.x / 16) + static_cast<int>(p.y / 16)) % 2;
    return dark ? Hex(0x4a5566) : Hex(0x5a6578);
  });
  std::vector<unsigned char> out = sheet.ToRgba8();
  for (size_t i = 0; i < painted.size(); ++i) {
    const Raster& r = painted[i].second;
    // Capped at 1, so small sprites keep their size; one 512 wide shrinks by 0.5 to 256.
    float s = std::min(1.0f, static_cast<float>(cell - 16) / static_cast<float>(std::max(r.width(), r.height())));
    int ox = static_cast<int>(i % cols) * cell + 8, oy = static_cast<int>(i / cols) * cell + 8;
    for (int y = 0; y < static_cast<int>(r.height() * s); ++y)
      for (int x = 0; x < static_cast<int>(r.width() * s); ++x) {
        // Nearest-pixel sampling: at s = 0.5, sheet column 10 of the sprite reads its column 20.
        Rgba c = r.PixelAt(static_cast<int>(x / s), static_cast<int>(y / s));
        unsigned char* d = &out[static_cast<size_t>(((oy + y) * sheet.width() + ox + x) * 4)];
        for (int k = 0; k < 3; ++k) {
          float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
          // Blends the sprite over the checks by its alpha: white at alpha 0.25 over 100 gives
          // 63.75 + 75, stored as 138. The sheet's own alpha byte is left alone.
          d[k] = static_cast<unsigned char>(src * c.a * 255.0f + d[k] * (1 - c.a));
        }
      }
  }

  return stbi_write_png(path.c_str(), sheet.width(), sheet.height(), 4, out.data(), sheet.width() * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmora_painter OUT_DIR [--sheet FILE] [--only TEXT]\n");
    return 2;
  }
  fs::path outDir = argv[1];
  std::string sheetPath, only;
  // Stopping one short keeps argv[i + 1] in range; a flag given last, with no value, is ignored.
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--sheet") sheetPath = argv[i + 1];
    if (std::string(argv[i]) == "--only") only = argv[i + 1];  // paint just the sprites whose path has this
  }

  std::string error;
  // Done before any painting, so a missing font ends the run with the output folder untouched.
  if (!TextMask::LoadFont(error)) {
    std::fprintf(stderr, "velmora_painter: %s\n", error.c_str());
    return 1;
  }
  SpriteBook book;
  AddHudSprites(book);
  AddIconSprites(book);
  AddMenuSprites(book);

  std::vector<std::pair<const SpriteRecipe*, Raster>> painted;
  std::string manifest;
  for (const SpriteRecipe& recipe : book.recipes()) {
    if (!only.empty() && recipe.path.find(only) == std::string::npos) continue;
    // The last argument is pixels per design unit: 96 pixels over a design width of 64 give 1.5.
    // The cast keeps that fraction.
    Raster raster(recipe.width, recipe.height, static_cast<float>(recipe.width) / recipe.designWidth);
    recipe.paint(raster);
    fs::path png = outDir / (recipe.path + ".png");
    // With an error code these calls report failure without throwing. A folder that cannot be made
    // shows up as the failed PNG write below.
    std::error_code ec;
    fs::create_directories(png.parent_path(), ec);
    if (!raster.WritePng(png.string())) {
      std::fprintf(stderr, "velmora_painter: cannot write %s\n", png.c_str());
      return 1;
    }
    fs::path side = outDir / (recipe.path + ".json");
    const auto& b = recipe.border;
    if (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0) {
      std::ofstream(side) << "{\"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]}\n";
    } else {
      // Clears a border file left by an earlier run, so a sprite that lost its border is not still
      // sliced. A file that is not there counts as no error.
      fs::remove(side, ec);
    }
    manifest += recipe.path + "\t" + std::to_string(recipe.width) + "x" + std::to_string(recipe.height) + "\n";
    // Pixels are kept only when a sheet is wanted. The move empties the raster, so this must stay
    // its last use.
    if (!sheetPath.empty()) painted.emplace_back(&recipe, std::move(raster));
  }
  if (!sheetPath.empty() && !WriteSheet(painted, sheetPath)) {
    std::fprintf(stderr, "velmora_painter: cannot write %s\n", sheetPath.c_str());
    return 1;
  }
  // A partial run leaves the stamp alone, since its manifest would list only the matching sprites.
  // Every failure above returns first, so a failed run does not renew it either.
  if (only.empty()) std::ofstream(outDir / "sprites.txt") << manifest;
  std::printf("velmora_painter: %zu sprites in %s\n",
              static_cast<size_t>(std::count(manifest.begin(), manifest.end(), '\n')), outDir.c_str());
  return 0;
}
