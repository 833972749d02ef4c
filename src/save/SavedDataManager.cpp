#include "save/SavedDataManager.h"

#include "engine/core/SurvivingInstance.h"
#include "engine/store/Store.h"
#include "save/SaveKeys.h"

namespace velmora {

SavedDataManager* SavedDataManager::dataManagerInstance = nullptr;

namespace {
// Holds an in-memory store for an engine that was given none, for as long as the engine lives.
struct MemoryStoreHolder : EngineService {
  explicit MemoryStoreHolder(Engine& e) : EngineService(e) {}
  Store store{Store::Memory{}};
};
}  // namespace

Store& GameStore(Engine& engine) {
  if (Store* s = engine.GetService<Store>()) return *s;
  // A game run without a save directory (a tool, a test) still works, in memory.
  auto* holder = engine.AddService<MemoryStoreHolder>();
  engine.ProvideAs<Store>(&holder->store);
  engine.log.Warning("No save store was set up; settings live in memory only.");
  return holder->store;
}

SavedDataManager::LANGUAGE StoredLanguage(Engine& engine) {
  return static_cast<SavedDataManager::LANGUAGE>(
      GameStore(engine).LoadInt(SaveKeys::Language, static_cast<int32_t>(SavedDataManager::LANGUAGE::english)));
}

void SavedDataManager::Describe(TypeBuilder<SavedDataManager>& t) {
  t.Field("sensibility", &SavedDataManager::sensibility);
  t.Field("difficulty", &SavedDataManager::difficulty);
  t.Field("musicOn", &SavedDataManager::musicOn);
  t.Field("sfxOn", &SavedDataManager::sfxOn);
  t.Field("language", &SavedDataManager::language);
  t.Operation("SaveSensibilityValue", &SavedDataManager::SaveSensibilityValue);
  t.Operation("SaveMusicValue", &SavedDataManager::SaveMusicValue);
  t.Operation("SaveSfxValue", &SavedDataManager::SaveSfxValue);
  t.Operation("SaveDifficultyValue", &SavedDataManager::SaveDifficultyValue);
  t.Operation("SaveNewLanguage", &SavedDataManager::SaveNewLanguage);
  // Runs its load before every other manager of the menu reads the settings.
  t.ExecutionOrder(-200);
}

Store& SavedDataManager::store() const { return GameStore(gameObject->engine()); }

void SavedDataManager::Awake() {
  CheckDuplicates();
  // A duplicate still runs the loads: every key exists by now, so it only reads.
  LoadAudioSavedData();
  LoadSensibilityData();
  LoadDifficultyData();
  LoadLanguageData();
  LoadGlobalScore();
}

void SavedDataManager::OnDestroy() { SurvivingInstance::Release(dataManagerInstance, this); }

void SavedDataManager::CheckDuplicates() { SurvivingInstance::Claim(dataManagerInstance, this); }

void SavedDataManager::LoadAudioSavedData() {
  Store& s = store();
  Log& log = gameObject->engine().log;
  if (s.Exists(SaveKeys::MusicOn)) {
    musicOn = s.LoadBool(SaveKeys::MusicOn, true);
  } else {
    musicOn = true;
    s.SaveBool(SaveKeys::MusicOn, true);
    log.Info("Creating music data...");
  }
  if (s.Exists(SaveKeys::SfxOn)) {
    sfxOn = s.LoadBool(SaveKeys::SfxOn, true);
  } else {
    sfxOn = true;
    s.SaveBool(SaveKeys::SfxOn, true);
    log.Info("Creating sfx data...");
  }
}

void SavedDataManager::LoadSensibilityData() {
  Store& s = store();
  if (s.Exists(SaveKeys::Sensibility)) {
    sensibility = s.LoadFloat(SaveKeys::Sensibility, 0.125f);
  } else {
    sensibility = 0.125f;
    s.SaveFloat(SaveKeys::Sensibility, 0.125f);
    gameObject->engine().log.Info("Creating sensibility data...");
  }
}

void SavedDataManager::LoadDifficultyData() {
  Store& s = store();
  if (s.Exists(SaveKeys::Difficulty)) {
    difficulty = static_cast<DIFFICULTY>(s.LoadInt(SaveKeys::Difficulty, static_cast<int32_t>(DIFFICULTY::medium)));
  } else {
    difficulty = DIFFICULTY::medium;
    s.SaveInt(SaveKeys::Difficulty, static_cast<int32_t>(DIFFICULTY::medium));
    gameObject->engine().log.Info("Creating difficulty data...");
  }
}

void SavedDataManager::LoadLanguageData() {
  Store& s = store();
  if (s.Exists(SaveKeys::Language)) {
    language = static_cast<LANGUAGE>(s.LoadInt(SaveKeys::Language, static_cast<int32_t>(LANGUAGE::english)));
  } else {
    language = LANGUAGE::english;
    s.SaveInt(SaveKeys::Language, static_cast<int32_t>(LANGUAGE::english));
    gameObject->engine().log.Info("Creating language data...");
  }
}

void SavedDataManager::LoadGlobalScore() {
  Store& s = store();
  if (!s.Exists(SaveKeys::global_score)) s.SaveInt(SaveKeys::global_score, 0);
}

void SavedDataManager::SaveSensibilityValue(float value) {
  sensibility = value;
  store().SaveFloat(SaveKeys::Sensibility, sensibility);
}

void SavedDataManager::SaveMusicValue(bool value) {
  musicOn = value;
  store().SaveBool(SaveKeys::MusicOn, musicOn);
}

void SavedDataManager::SaveSfxValue(bool value) {
  sfxOn = value;
  store().SaveBool(SaveKeys::SfxOn, sfxOn);
}

void SavedDataManager::SaveDifficultyValue(int difficultyIndex) {
  // An index outside the three difficulties keeps the current one, which is still written.
  if (difficultyIndex >= 0 && difficultyIndex <= 2) difficulty = static_cast<DIFFICULTY>(difficultyIndex);
  store().SaveInt(SaveKeys::Difficulty, static_cast<int32_t>(difficulty));
}

void SavedDataManager::SaveNewLanguage(LANGUAGE newLanguage) {
  language = newLanguage;
  store().SaveInt(SaveKeys::Language, static_cast<int32_t>(language));
}

}  // namespace velmora
