/*
 * Turns UTF-8 text into a coverage mask using one bold font shared by the whole process. LoadFont
 * must succeed before InkWidth or Render is called, since both use the shared font without
 * checking it. Both decode the text and run the same Layout, so a measured width matches what is
 * drawn; Render then rasterises each glyph at its pen position.
 */
#include "TextMask.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace painter {

namespace {

const char* const kCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
};

// stbtt_fontinfo keeps a pointer into data, so the bytes must stay in place for as long as info is
// used.
struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool loaded = false;
};

Font& TheFont() {
  static Font font;
  return font;
}

std::vector<int> Codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int cp = c, extra = 0;
    if (c >= 0xf0) { cp = c & 0x07; extra = 3; }
    else if (c >= 0xe0) { cp = c & 0x0f; extra = 2; }
    else if (c >= 0xc0) { cp = c & 0x1f; extra = 1; }
    ++i;
    // Each following byte adds six bits: 0xC3 0x81 gives 3, then 3 * 64 + 1 = 0xC1, the letter Á.
    // A sequence cut off by the end of the string stops early instead of reading past it.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
    out.push_back(cp);
  }
  return out;
}

struct Placed {
  int cp;
  float x;  // pen position in pixels
};

// Pen positions along the baseline, and the ink box (x0, y0, x1, y1) relative to the baseline.
std::vector<Placed> Layout(const std::vector<int>& cps, float scale, float tracking, float box[4]) {
  Font& f = TheFont();
  std::vector<Placed> out;
  float pen = 0;
  box[0] = box[1] = 1e9f;
  box[2] = box[3] = -1e9f;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
    int x0, y0, x1, y1;
    // The fraction of the pen position goes into the glyph's shape and the whole part into its
    // place, so spacing isn't rounded per letter.
    float frac = pen - std::floor(pen);
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cps[i], scale, scale, frac, 0, &x0, &y0, &x1, &y1);
    // A space has no ink, so it leaves the box alone but still advances the pen below.
    if (x1 > x0) {
      box[0] = std::min(box[0], std::floor(pen) + static_cast<float>(x0));
      box[2] = std::max(box[2], std::floor(pen) + static_cast<float>(x1));
      box[1] = std::min(box[1], static_cast<float>(y0));
      box[3] = std::max(box[3], static_cast<float>(y1));
    }
    out.push_back({cps[i], pen});
    pen += static_cast<float>(adv) * scale + tracking;
    if (i + 1 < cps.size()) pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1])) * scale;
  }
  // Without ink the limits are still at their huge starting values; zeros give a width of 0 and a
  // usable centre.
  if (box[0] > box[2]) box[0] = box[1] = box[2] = box[3] = 0;
  return out;
}

}  // namespace

bool TextMask::LoadFont(std::string& error) {
  Font& f = TheFont();
  if (f.loaded) return true;
  std::string path;
  // A non-empty variable wins over the candidates, and if that file can't be opened there is no
  // fallback to them. Among the candidates the first that exists is taken.
  if (const char* env = std::getenv("VELMORA_FONT_BOLD"); env && *env) path = env;
  for (const char* c : kCandidates)
    if (path.empty() && std::filesystem::exists(c)) path = c;
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    error = "cannot find DejaVu Sans Bold (install fonts-dejavu-core or set VELMORA_FONT_BOLD)";
    return false;
  }
  f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
    error = "cannot read the font " + path;
    return false;
  }
  // Set only after the font parses, so a failed call can be tried again and a later success
  // returns at once.
  f.loaded = true;
  return true;
}

float TextMask::InkWidth(const std::string& utf8, float pixelHeight, float tracking) {
  float scale = stbtt_ScaleForPixelHeight(&TheFont().info, pixelHeight);
  float box[4];
  Layout(Codepoints(utf8), scale, tracking, box);
  // Width of the ink in pixels, without the side bearings at the ends or the tracking after the
  // last letter.
  return box[2] - box[0];
}

Mask TextMask::Render(int width, int height, const std::string& utf8, float pixelHeight, V2 centre, float tracking) {
  Font& f = TheFont();
  Mask m(width, height);
  float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
  float box[4];
  std::vector<Placed> glyphs = Layout(Codepoints(utf8), scale, tracking, box);
  // Baseline origin that puts the ink box's centre on `centre`.
  float ox = std::round(centre.x - (box[0] + box[2]) * 0.5f);
  // y grows downwards from the baseline: a box from -20 to 0 centred on 61 puts the baseline at
  // 71. Rounding to whole pixels keeps the subpixel fractions that Layout measured with.
  float oy = std::round(centre.y - (box[1] + box[3]) * 0.5f);
  for (const Placed& g : glyphs) {
    float frac = g.x - std::floor(g.x);
    int x0, y0, x1, y1;
    // The same fraction as in Layout, so the bitmap has the size and offset already counted in the
    // ink box.
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, g.cp, scale, scale, frac, 0, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    if (gw <= 0 || gh <= 0) continue;
    std::vector<unsigned char> bmp(static_cast<size_t>(gw * gh));
    stbtt_MakeCodepointBitmapSubpixel(&f.info, bmp.data(), gw, gh, gw, scale, scale, frac, 0, g.cp);
    int px = static_cast<int>(ox + std::floor(g.x)) + x0, py = static_cast<int>(oy) + y0;
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        int tx = px + x, ty = py + y;
        // Text that runs over the mask's edge is clipped here, since Ref does no bounds check.
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
        float v = static_cast<float>(bmp[static_cast<size_t>(y * gw + x)]) / 255.0f;
        float& dst = m.Ref(tx, ty);
        dst = std::min(1.0f, dst + v);  // overlapping letters add up, like one outline would
      }
  }
  return m;
}

}  // namespace painter
