#pragma once
#include <array>
#include <cstdint>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"

namespace velmora {

class Store;

// Loads the player's settings into public fields on the app's first scene, creates the
// missing keys with their defaults, and writes each setting back the moment it changes.
// One instance survives every scene change; later copies destroy themselves.
class SavedDataManager : public Component {
 public:
  static constexpr const char* kTypeName = "SavedDataManager";
  enum class DIFFICULTY : int32_t { easy = 0, medium = 1, hard = 2 };
  enum class LANGUAGE : int32_t { english = 0, spanish = 1 };

  float sensibility = 0.125f;  // look sensitivity for both look axes
  DIFFICULTY difficulty = DIFFICULTY::medium;
  bool musicOn = true;
  bool sfxOn = true;
  LANGUAGE language = LANGUAGE::english;
  static SavedDataManager* dataManagerInstance;  // the surviving instance, null until one loads

  void Awake() override;
  void OnDestroy() override;

  float GetSensibility() const { return sensibility; }
  bool GetMusicValue() const { return musicOn; }
  bool GetSfxValue() const { return sfxOn; }
  DIFFICULTY GetDifficulty() const { return difficulty; }
  LANGUAGE GetLanguage() const { return language; }

  void SaveSensibilityValue(float value);
  void SaveMusicValue(bool value);
  void SaveSfxValue(bool value);
  void SaveDifficultyValue(int difficultyIndex);
  void SaveNewLanguage(LANGUAGE newLanguage);

  static void Describe(TypeBuilder<SavedDataManager>& t);

 private:
  void CheckDuplicates();
  void LoadAudioSavedData();
  void LoadSensibilityData();
  void LoadDifficultyData();
  void LoadLanguageData();
  void LoadGlobalScore();
  Store& store() const;
  // The stored value of a setting; a missing one is saved as `def` and `createdLine` logged.
  template <class T>
  T LoadOrCreate(const char* key, T def, const char* createdLine);
};

// The game's store, provided by the program (Engine::ProvideAs<Store>); every component that
// reads or writes saved progress goes through it.
Store& GameStore(Engine& engine);

// The language as the store holds it now ("Language"; english when missing). Labels and
// pictures read it at the moment they translate, not the manager's field; it may hold a
// value outside LANGUAGE, which every reader leaves alone.
SavedDataManager::LANGUAGE StoredLanguage(Engine& engine);

// The variant of the stored language, or null for a value outside LANGUAGE (which leaves
// what is shown as it is).
template <class T>
const T* ForStoredLanguage(Engine& engine, const T& english, const T& spanish) {
  switch (StoredLanguage(engine)) {
    case SavedDataManager::LANGUAGE::english: return &english;
    case SavedDataManager::LANGUAGE::spanish: return &spanish;
  }
  return nullptr;
}

}  // namespace velmora

template <>
struct velmora::EnumNames<velmora::SavedDataManager::DIFFICULTY> {
  static constexpr std::array<const char*, 3> names{"easy", "medium", "hard"};
};
template <>
struct velmora::EnumNames<velmora::SavedDataManager::LANGUAGE> {
  static constexpr std::array<const char*, 2> names{"english", "spanish"};
};
