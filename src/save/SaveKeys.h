#pragma once
#include <string>

namespace velmora {

// Every key of the saved settings and progress, named as it is written in the store. The
// keys are the save format: a save from an earlier build is read through them, so a key is
// never renamed.
class SaveKeys {
 public:
  static constexpr const char* MusicOn = "MusicOn";          // bool
  static constexpr const char* SfxOn = "SfxOn";              // bool
  static constexpr const char* Sensibility = "Sensibility";  // float, both look axes
  static constexpr const char* Difficulty = "Difficulty";    // int32, SavedDataManager::DIFFICULTY
  static constexpr const char* Language = "Language";        // int32, SavedDataManager::LANGUAGE
  static constexpr const char* global_score = "global_score";  // int32, first wins summed
  // The extra options, bool each; absent until the player first changes one, and false then.
  static constexpr const char* InvertLook = "InvertLook";
  static constexpr const char* ReducedShakeAndFlashes = "ReducedShakeAndFlashes";
  static constexpr const char* LargeInterface = "LargeInterface";
  static constexpr const char* DangerCaptions = "DangerCaptions";
  static constexpr const char* DamageDirectionMarker = "DamageDirectionMarker";

  // bool: the level with build index k + 1 was won, so the menu's level button k is enabled.
  static std::string unlocked_level(int k) { return "unlocked_level" + std::to_string(k); }
  // bool, present once the score of the level with build index b counted toward global_score.
  static std::string score_counted(int b) { return "score_counted" + std::to_string(b); }

  SaveKeys() = delete;
};

}  // namespace velmora
