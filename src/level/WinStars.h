#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"

namespace velmora {

class Image;

// The stars on the win panel: they tell how cleanly the level was won. Three for a level won
// with at most one hit taken, two with some health to spare, one for a narrow or revived
// win. Counted when the panel shows, from the player's health and the spent second chance.
class WinStars : public Component {
 public:
  static constexpr const char* kTypeName = "WinStars";
  static constexpr int MAX_STARS = 3;

  std::vector<Ref<Image>> stars;                 // left to right; the first n earned light up
  Color earnedColor = Color::white();            // a star the player won
  Color missedColor{0.22f, 0.25f, 0.32f, 0.9f};  // a star left behind: a dim slot
  int earned = 0;                                // the count shown, for tests and the bot

  void OnEnable() override;

  // How many stars a win is worth: health left of the five points, and whether the advert's
  // second chance was spent on the way.
  static int Earned(int healthLeft, bool usedSecondChance);

  static void Describe(TypeBuilder<WinStars>& t);
};

}  // namespace velmora
