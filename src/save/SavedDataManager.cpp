#include "save/SavedDataManager.h"

#include "engine/store/Store.h"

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
      GameStore(engine).LoadInt("Language", static_cast<int32_t>(SavedDataManager::LANGUAGE::english)));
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
  gameObject->engine().DontDestroyOnLoad(gameObject);
}

void SavedDataManager::OnDestroy() {
  // The static must never point at a destroyed manager (a new game in the same process).
  if (dataManagerInstance == this) dataManagerInstance = nullptr;
}

void SavedDataManager::CheckDuplicates() {
  if (dataManagerInstance && dataManagerInstance != this)
    gameObject->engine().Destroy(gameObject);
  else
    dataManagerInstance = this;
}

void SavedDataManager::LoadAudioSavedData() {
  Store& s = store();
  Log& log = gameObject->engine().log;
  if (s.Exists("MusicOn")) {
    musicOn = s.LoadBool("MusicOn", true);
  } else {
    musicOn = true;
    s.SaveBool("MusicOn", true);
    log.Info("Creating music data...");
  }
  if (s.Exists("SfxOn")) {
    sfxOn = s.LoadBool("SfxOn", true);
  } else {
    sfxOn = true;
    s.SaveBool("SfxOn", true);
    log.Info("Creating sfx data...");
  }
}

void SavedDataManager::LoadSensibilityData() {
  Store& s = store();
  if (s.Exists("Sensibility")) {
    sensibility = s.LoadFloat("Sensibility", 0.125f);
  } else {
    sensibility = 0.125f;
    s.SaveFloat("Sensibility", 0.125f);
    gameObject->engine().log.Info("Creating sensibility data...");
  }
}

void SavedDataManager::LoadDifficultyData() {
  Store& s = store();
  if (s.Exists("Difficulty")) {
    difficulty = static_cast<DIFFICULTY>(s.LoadInt("Difficulty", static_cast<int32_t>(DIFFICULTY::medium)));
  } else {
    difficulty = DIFFICULTY::medium;
    s.SaveInt("Difficulty", static_cast<int32_t>(DIFFICULTY::medium));
    gameObject->engine().log.Info("Creating difficulty data...");
  }
}

void SavedDataManager::LoadLanguageData() {
  Store& s = store();
  if (s.Exists("Language")) {
    language = static_cast<LANGUAGE>(s.LoadInt("Language", static_cast<int32_t>(LANGUAGE::english)));
  } else {
    language = LANGUAGE::english;
    s.SaveInt("Language", static_cast<int32_t>(LANGUAGE::english));
    gameObject->engine().log.Info("Creating language data...");
  }
}

void SavedDataManager::LoadGlobalScore() {
  Store& s = store();
  if (!s.Exists("global_score")) s.SaveInt("global_score", 0);
}

void SavedDataManager::SaveSensibilityValue(float value) {
  sensibility = value;
  store().SaveFloat("Sensibility", sensibility);
}

void SavedDataManager::SaveMusicValue(bool value) {
  musicOn = value;
  store().SaveBool("MusicOn", musicOn);
}

void SavedDataManager::SaveSfxValue(bool value) {
  sfxOn = value;
  store().SaveBool("SfxOn", sfxOn);
}

void SavedDataManager::SaveDifficultyValue(int difficultyIndex) {
  // An index outside the three difficulties keeps the current one, which is still written.
  if (difficultyIndex >= 0 && difficultyIndex <= 2) difficulty = static_cast<DIFFICULTY>(difficultyIndex);
  store().SaveInt("Difficulty", static_cast<int32_t>(difficulty));
}

void SavedDataManager::SaveNewLanguage(LANGUAGE newLanguage) {
  language = newLanguage;
  store().SaveInt("Language", static_cast<int32_t>(language));
}

}  // namespace velmora
