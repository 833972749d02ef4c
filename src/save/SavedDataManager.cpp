/*
 * Keeps each setting both in a public field and in the key-value store, and updates the two
 * together on every Save call. Awake claims the single instance and then loads the settings,
 * creating the keys that are missing, so later readers find them in the store. All access goes
 * through GameStore, which falls back to memory when the program provided no store. StoredLanguage
 * reads the store directly and needs no manager.
 */
#include "save/SavedDataManager.h"

#include "engine/core/SurvivingInstance.h"
#include "engine/store/Store.h"
#include "save/SaveKeys.h"

namespace velmora {

SavedDataManager* SavedDataManager::dataManagerInstance = nullptr;

namespace {
// These overloads let LoadOrCreate reach the store's typed calls from its template type. Only
// bool, int32_t and float are covered, so enums are cast to int32_t before they get here.
bool Load(Store& s, const char* key, bool def) { return s.LoadBool(key, def); }
int32_t Load(Store& s, const char* key, int32_t def) { return s.LoadInt(key, def); }
float Load(Store& s, const char* key, float def) { return s.LoadFloat(key, def); }
void Save(Store& s, const char* key, bool value) { s.SaveBool(key, value); }
void Save(Store& s, const char* key, int32_t value) { s.SaveInt(key, value); }
void Save(Store& s, const char* key, float value) { s.SaveFloat(key, value); }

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
  // Once the holder's store is provided as the Store service, the next call finds it at the top,
  // so the fallback is built and the warning logged only once per engine.
  engine.ProvideAs<Store>(&holder->store);
  engine.log.Warning("No save store was set up; settings live in memory only.");
  return holder->store;
}

SavedDataManager::LANGUAGE StoredLanguage(Engine& engine) {
  // The cast checks no range: a stored 7 comes back as the number 7 in the enum, and
  // ForStoredLanguage answers it with null.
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

// Asking whether the key exists tells a missing setting from one that happens to equal its
// default. On a first run without "SfxOn" this writes true, logs the line and returns true; if the
// player then turns effects off, the next run finds the key and returns false.
template <class T>
T SavedDataManager::LoadOrCreate(const char* key, T def, const char* createdLine) {
  Store& s = store();
  if (s.Exists(key)) return Load(s, key, def);
  Save(s, key, def);
  gameObject->engine().log.Info(createdLine);
  return def;
}

// The loads overwrite whatever the fields held before, so the store wins over values set in
// content.
void SavedDataManager::Awake() {
  CheckDuplicates();
  // A duplicate still runs the loads: every key exists by now, so it only reads.
  LoadAudioSavedData();
  LoadSensibilityData();
  LoadDifficultyData();
  LoadLanguageData();
  LoadGlobalScore();
}

// Passes itself along with the shared pointer, so the helper can tell the surviving instance from
// a copy being destroyed.
void SavedDataManager::OnDestroy() { SurvivingInstance::Release(dataManagerInstance, this); }

void SavedDataManager::CheckDuplicates() { SurvivingInstance::Claim(dataManagerInstance, this); }

void SavedDataManager::LoadAudioSavedData() {
  musicOn = LoadOrCreate(SaveKeys::MusicOn, true, "Creating music data...");
  sfxOn = LoadOrCreate(SaveKeys::SfxOn, true, "Creating sfx data...");
}

void SavedDataManager::LoadSensibilityData() {
  sensibility = LoadOrCreate(SaveKeys::Sensibility, 0.125f, "Creating sensibility data...");
}

void SavedDataManager::LoadDifficultyData() {
  // The enum is stored by its number, medium as 1, so renumbering DIFFICULTY would change the
  // meaning of existing saves.
  difficulty = static_cast<DIFFICULTY>(
      LoadOrCreate(SaveKeys::Difficulty, static_cast<int32_t>(DIFFICULTY::medium), "Creating difficulty data..."));
}

void SavedDataManager::LoadLanguageData() {
  language = static_cast<LANGUAGE>(
      LoadOrCreate(SaveKeys::Language, static_cast<int32_t>(LANGUAGE::english), "Creating language data..."));
}

// Only makes sure the key exists, starting at 0. The score has no field here, and an existing
// total is left alone.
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

// With hard selected, an index of 3 leaves the field at hard and writes 2 again.
void SavedDataManager::SaveDifficultyValue(int difficultyIndex) {
  // An index outside the three difficulties keeps the current one, which is still written.
  if (difficultyIndex >= 0 && difficultyIndex <= 2) difficulty = static_cast<DIFFICULTY>(difficultyIndex);
  store().SaveInt(SaveKeys::Difficulty, static_cast<int32_t>(difficulty));
}

// Code that translates through StoredLanguage sees the new language at its next read; nothing here
// tells it to refresh.
void SavedDataManager::SaveNewLanguage(LANGUAGE newLanguage) {
  language = newLanguage;
  store().SaveInt(SaveKeys::Language, static_cast<int32_t>(language));
}

}  // namespace velmora
