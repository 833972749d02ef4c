// Settings creation on first run, loading on later runs, and writes that reach the store at once.
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "save/SavedDataManager.h"

using namespace velmora;
using DIFFICULTY = SavedDataManager::DIFFICULTY;
using LANGUAGE = SavedDataManager::LANGUAGE;

namespace {
// Checks how the settings manager fills an in-memory store on its first boot, reads it back on a
// later one, and writes saved values through. Boot adds the manager to a new object and the tests
// read its fields straight away, without a tick, so loading happens while the component is being
// added. The store belongs to the fixture and outlives a single manager, which lets a test put
// values in before Boot or boot twice to imitate a later run. A static pointer names the one live
// manager.
const std::vector<std::string> kCreationLines = {"Creating music data...", "Creating sfx data...",
                                                 "Creating sensibility data...", "Creating difficulty data...",
                                                 "Creating language data..."};

class SavedDataTest : public ::testing::Test {
 protected:
  SavedDataTest() { engine.ProvideAs<Store>(&store); }
  SavedDataManager* Boot() { return engine.CreateGameObject("Managers")->AddComponent<SavedDataManager>(); }
  std::vector<std::string> CreationLines() const {
    std::vector<std::string> out;
    // With position 0, rfind can match only at the start of the line, so this is a prefix test
    // that keeps the log's order.
    for (auto& l : engine.log.lines())
      if (l.text.rfind("Creating", 0) == 0) out.push_back(l.text);
    return out;
  }
  // Members are destroyed in reverse order, so the store, declared first, is still there while the
  // engine and its components go down.
  Store store{Store::Memory{}};
  Engine engine;
};
}  // namespace

TEST_F(SavedDataTest, FirstRunCreatesDefaultsInOrderWithTheirTypes) {
  SavedDataManager* m = Boot();
  EXPECT_EQ(CreationLines(), kCreationLines);
  EXPECT_EQ(SavedDataManager::dataManagerInstance, m);
  EXPECT_TRUE(m->musicOn);
  EXPECT_TRUE(m->sfxOn);
  EXPECT_FLOAT_EQ(m->sensibility, 0.125f);
  EXPECT_EQ(m->difficulty, DIFFICULTY::medium);
  EXPECT_EQ(m->language, LANGUAGE::english);
  // Six entries stand against five log lines, because global_score is created without one. The
  // enums are stored as ints, and the text lists keys with capitals before lower case, not in
  // order of creation.
  EXPECT_EQ(store.PrintText(),
            "Difficulty\tint\t1\n"
            "Language\tint\t0\n"
            "MusicOn\tbool\ttrue\n"
            "Sensibility\tfloat\t0.125\n"
            "SfxOn\tbool\ttrue\n"
            "global_score\tint\t0\n");
  EXPECT_TRUE(m->gameObject->persistent());
}

TEST_F(SavedDataTest, LaterRunReadsStoredValuesAndCreatesOnlyWhatIsMissing) {
  store.SaveBool("MusicOn", false);
  store.SaveFloat("Sensibility", 0.5f);
  store.SaveInt("Difficulty", 2);
  store.SaveInt("global_score", 340);
  SavedDataManager* m = Boot();
  // Only SfxOn and Language were left out of the store above, so just their two lines appear.
  EXPECT_EQ(CreationLines(), (std::vector<std::string>{"Creating sfx data...", "Creating language data..."}));
  EXPECT_FALSE(m->musicOn);
  EXPECT_FLOAT_EQ(m->sensibility, 0.5f);
  EXPECT_EQ(m->difficulty, DIFFICULTY::hard);
  EXPECT_EQ(store.LoadInt("global_score"), 340) << "an existing global score is kept";

  engine.log.Clear();
  engine.Destroy(m->gameObject);
  // The tick lets the destruction finish and the static be cleared. A manager booted while it was
  // still set would destroy itself as a second copy.
  engine.Tick(1 / 30.f);
  EXPECT_EQ(SavedDataManager::dataManagerInstance, nullptr);
  Boot();
  EXPECT_TRUE(CreationLines().empty()) << "a second run creates nothing";
}

TEST_F(SavedDataTest, SavesWriteThroughAtOnce) {
  SavedDataManager* m = Boot();
  m->SaveMusicValue(false);
  m->SaveSfxValue(false);
  m->SaveSensibilityValue(0.3f);
  m->SaveNewLanguage(LANGUAGE::spanish);
  EXPECT_FALSE(store.LoadBool("MusicOn", true));
  EXPECT_FALSE(store.LoadBool("SfxOn", true));
  EXPECT_FLOAT_EQ(store.LoadFloat("Sensibility"), 0.3f);
  EXPECT_EQ(store.LoadInt("Language"), 1);
  EXPECT_FALSE(m->musicOn);
  EXPECT_EQ(m->language, LANGUAGE::spanish);

  struct Case { int index; DIFFICULTY before; DIFFICULTY after; };
  // Indices 0 and 2 select easy and hard. 3 and -1 are out of range, so the current value stays
  // and is still written: with hard before, index 3 puts 2 over the 99.
  for (Case c : {Case{0, DIFFICULTY::medium, DIFFICULTY::easy}, Case{2, DIFFICULTY::easy, DIFFICULTY::hard},
                 Case{3, DIFFICULTY::hard, DIFFICULTY::hard}, Case{-1, DIFFICULTY::easy, DIFFICULTY::easy}}) {
    m->difficulty = c.before;
    store.SaveInt("Difficulty", 99);  // shows that the unchanged value is written again too
    m->SaveDifficultyValue(c.index);
    EXPECT_EQ(m->difficulty, c.after) << c.index;
    EXPECT_EQ(store.LoadInt("Difficulty"), static_cast<int>(c.after)) << c.index;
  }
}

TEST_F(SavedDataTest, SecondCopyDestroysItselfAndLeavesTheFirstAlone) {
  SavedDataManager* first = Boot();
  first->SaveSensibilityValue(0.9f);
  first->sfxOn = false;  // a field that differs from the store shows the first is untouched
  // The copy can still be reached straight after Boot. The Ref reads as false once the tick has
  // destroyed the object, where a raw pointer would dangle.
  Ref<GameObject> copy = Boot()->gameObject;
  engine.Tick(1 / 30.f);
  EXPECT_FALSE(copy);
  EXPECT_EQ(SavedDataManager::dataManagerInstance, first);
  EXPECT_FLOAT_EQ(first->sensibility, 0.9f);
  EXPECT_FALSE(first->sfxOn);
}
