#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace painter {

// How to paint one sprite: its resource path, its size, the design space its recipe
// draws in, and for sliced sprites the border kept unscaled.
struct SpriteRecipe {
  std::string path;                       // resource path, "UI/crosshair"
  int width = 128, height = 128;          // pixels
  float designWidth = 128;                // design units across; the recipe draws in these
  std::array<float, 4> border{0, 0, 0, 0};  // pixels: left, bottom, right, top
  std::function<void(Raster&)> paint;
};

class SpriteBook {
 public:
  void Add(SpriteRecipe recipe) { recipes_.push_back(std::move(recipe)); }
  const std::vector<SpriteRecipe>& recipes() const { return recipes_; }

 private:
  std::vector<SpriteRecipe> recipes_;
};

// The three families of the game's sprites.
void AddHudSprites(SpriteBook& book);
void AddIconSprites(SpriteBook& book);
void AddMenuSprites(SpriteBook& book);

}  // namespace painter
