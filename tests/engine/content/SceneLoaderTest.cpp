// Scene and prefab files: what loads, and how a bad file is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/FieldTraits.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {
// Loads small JSON scenes and prefabs and checks either the objects they make or the exact place
// and reason of the error. Each test writes its files into a scratch assets folder, then passes
// their relative paths to the scene loader, the prefab code or the checker. The test component
// declared below has a field for each kind of value the files use, and records what it saw when it
// woke. For bad scenes the loader and the checker must return the same text, and a frame is run
// afterwards to show that the engine is left empty. The component's type has to be known before a
// file can name it, which the fixture's setup sees to.
enum class MOOD : int32_t { calm, angry };
}  // namespace
// A specialisation must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed here and opened again afterwards. It has to come before the code that
// describes a MOOD field.
template <>
struct velmora::EnumNames<MOOD> {
  // The position is the value: "angry" is at index 1, as MOOD::angry is. The order must follow the
  // enumerators, and a number such as 7 lies past the two names and is refused.
  static constexpr std::array<const char*, 2> names{"calm", "angry"};
};
namespace {

// Files name this component "TestCrate", from kTypeName, not by its C++ name.
struct Crate : Component {
  static constexpr const char* kTypeName = "TestCrate";
  int hits = 0;
  float weight = 1;
  bool locked = false;
  std::string label;
  MOOD mood = MOOD::calm;
  Vector3 offset;
  Ref<GameObject> partner;
  PrefabRef spawn;
  // Starts at -1, which neither the default of 0 nor a value in these files can produce, so a test
  // can tell that Awake ran. This field and the next are left out of Describe: they are
  // observations, not content.
  int awakeSawHits = -1;
  bool partnerAtAwake = false;
  // Copies the state at this moment, because looking at the fields after the load could not show
  // whether they were filled before or after Awake.
  void Awake() override {
    awakeSawHits = hits;
    partnerAtAwake = static_cast<bool>(partner);
  }
  void Open() {}
  // The strings are the keys a file may use. A key not listed here, such as "hitz", is reported as
  // an error at its own JSON path.
  static void Describe(TypeBuilder<Crate>& t) {
    t.Field("hits", &Crate::hits);
    t.Field("weight", &Crate::weight);
    t.Field("locked", &Crate::locked);
    t.Field("label", &Crate::label);
    t.Field("mood", &Crate::mood);
    t.Field("offset", &Crate::offset);
    t.Field("partner", &Crate::partner);
    t.Field("spawn", &Crate::spawn);
    t.Operation("Open", &Crate::Open);
  }
};

// A scratch assets/ folder per test, with uniquely named files (prefabs are cached by path).
class ContentTest : public ::testing::Test {
 protected:
  // The folder name depends only on the process, so tests in one run share the path one after
  // another, while separate processes don't collide. TearDown removes the files between tests.
  void SetUp() override {
    TypeOf<Crate>();
    dir = fs::temp_directory_path() / ("velmora-content-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    Resources::SetAssetsDir(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // path is returned. The result is relative to the assets folder, the form the loader takes and
  // repeats in its messages.
  std::string Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
    return rel;
  }
  fs::path dir;
  Engine engine;
};

// Never reset between tests, so a number is not used twice in one process and a prefab cached by
// path can't answer for a later file.
int counter = 0;
std::string Unique(const std::string& stem) { return stem + std::to_string(++counter) + ".json"; }
}  // namespace

// The prefab sets hits to 2 and label to "base", and the scene's instance sets hits to 5 and
// leaves label alone, so the loaded crate must hold 5 and "base". The instance also reaches into
// the prefab's children by name, to move and hide Lid and to show Hidden.
TEST_F(ContentTest, SceneWithPrefabOverridesAndReferencesLoads) {
  std::string prefab = Write("prefabs/" + Unique("crate"), R"({
    "name": "Crate", "tag": "Enemy",
    "components": [ { "type": "TestCrate", "hits": 2, "label": "base" } ],
    "children": [ { "name": "Lid", "position": [0, 1, 0] }, { "name": "Hidden", "active": false } ] })");
  std::string scene = Write("scenes/" + Unique("s"), R"({ "name": "Test", "objects": [
    { "name": "Target" },
    { "name": "Path", "children": [
      { "prefab": ")" + prefab + R"(", "name": "Box", "position": [1, 2, 3],
        "components": [ { "type": "TestCrate", "hits": 5, "mood": "angry", "partner": { "ref": "/Target" },
                          "spawn": ")" + prefab + R"(" } ],
        "overrides": [ { "path": "Lid", "position": [0, 3, 0], "active": false },
                       { "path": "Hidden", "active": true } ] } ] } ] })");
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadScene(engine, "scenes/" + fs::path(scene).filename().string(), &error)) << error;
  GameObject* box = engine.Find("/Path/Box");
  ASSERT_NE(box, nullptr);
  auto* crate = box->GetComponent<Crate>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(box->tag, "Enemy");
  EXPECT_EQ(crate->hits, 5);
  EXPECT_EQ(crate->label, "base") << "fields not overridden keep the prefab's value";
  EXPECT_EQ(crate->mood, MOOD::angry);
  EXPECT_EQ(crate->partner.get(), engine.Find("Target"));
  EXPECT_EQ(crate->awakeSawHits, 5) << "Awake runs after every field is read";
  EXPECT_TRUE(crate->partnerAtAwake) << "and after references are resolved";
  // World position equals the local one here, since the parent "Path" is given no position of its
  // own.
  EXPECT_FLOAT_EQ(box->transform.position().y, 2);
  ASSERT_EQ(box->transform.childCount(), 2);
  EXPECT_FALSE(box->transform.GetChild(0)->gameObject->activeSelf()) << "an override can hide a child";
  EXPECT_TRUE(box->transform.GetChild(1)->gameObject->activeSelf()) << "and show one";
  EXPECT_FLOAT_EQ(box->transform.GetChild(0)->localPosition.y, 3) << "override of a prefab child";

  // The spawn field refers to the prefab file, not to the box in the scene, so the copy has the
  // prefab's 2 hits and not the overridden 5.
  GameObject* copy = Instantiate(crate->spawn, Vector3(0, 0, 9), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Crate>()->hits, 2);
}

// Each case is one broken scene. Its message has to name the scene file, the JSON path and the
// reason, and the failed load must leave no objects behind. The path is empty where the text does
// not parse, as there is then no document to point into.
TEST_F(ContentTest, ContentErrorsNameFileJsonPathAndReason) {
  struct Case {
    const char* what;
    std::string json;
    std::string path;    // JSON path expected in the message
    std::string reason;  // part of the reason
  };
  // Indices in the paths count from 0. In a JSON pointer "~" is written ~0 and "/" is written ~1,
  // so the key "a/b~c" becomes a~1b~0c. 4294967296 is 2^32: cut to 32 bits it would be 0, a valid
  // layer and a valid hit count, so it must be refused before any narrowing. 1e300 fits a double
  // but not a float, whose limit is about 3.4e38, while 1e400 is too large even for a double.
  const Case cases[] = {
      {"bad JSON", R"({ "objects": [ { "name": "A", } ] })", "", "JSON"},
      {"unknown type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
       "/objects/0/components/0/type", "unknown component type"},
      {"unknown field", R"({ "objects": [ { "components": [ { "type": "TestCrate", "hitz": 1 } ] } ] })",
       "/objects/0/components/0/hitz", "no field \"hitz\""},
      {"wrong value type", R"({ "objects": [ { "components": [ { "type": "TestCrate", "hits": "many" } ] } ] })",
       "/objects/0/components/0/hits", "integer"},
      {"bad enum name", R"({ "objects": [ { "components": [ { "type": "TestCrate", "mood": "sad" } ] } ] })",
       "/objects/0/components/0/mood", "sad"},
      {"dangling reference",
       R"({ "objects": [ { "components": [ { "type": "TestCrate", "partner": { "ref": "/Ghost" } } ] } ] })",
       "/objects/0/components/0/partner", "/Ghost"},
      {"unknown override key", R"({ "objects": [ { "prefab": "prefabs/ov.json", "overrides": [ { "path": ".", "actve": false } ] } ] })",
       "/objects/0/overrides/0/actve", "unknown override key"},
      {"missing prefab", R"({ "objects": [ { "prefab": "prefabs/none.json" } ] })", "/objects/0/prefab",
       "prefabs/none.json"},
      // What the JSON library refuses or would read wrongly is a located error, never an abort.
      {"number too large for a double", R"({ "objects": [ { "name": "A", "position": [1e400, 0, 0] } ] })", "",
       "number overflow"},
      {"number too large for a float", R"({ "objects": [ { "components": [ { "type": "TestCrate", "weight": 1e300 } ] } ] })",
       "/objects/0/components/0/weight", "float range"},
      {"integer too large", R"({ "objects": [ { "components": [ { "type": "TestCrate", "hits": 4294967296 } ] } ] })",
       "/objects/0/components/0/hits", "out of range"},
      {"enumeration past its names", R"({ "objects": [ { "components": [ { "type": "TestCrate", "mood": 7 } ] } ] })",
       "/objects/0/components/0/mood", "out of range"},
      {"layer too large", R"({ "objects": [ { "name": "A", "layer": 4294967296 } ] })", "/objects/0/layer", "0..31"},
      {"object name not a string", R"({ "objects": [ { "name": 5 } ] })", "/objects/0/name", "expected a string"},
      {"scene name not a string", R"({ "name": 5, "objects": [] })", "/name", "expected a string"},
      {"unknown scene key", R"({ "objects": [], "bogus": 1 })", "/bogus", "unknown scene key"},
      {"key escaped as a JSON pointer", R"({ "objects": [ { "a/b~c": 1 } ] })", "/objects/0/a~1b~0c",
       "unknown object key"},
      {"NUL in a key", R"({ "objects": [ { "a\u0000b\nc": 1 } ] })", "/objects/0/a\\u0000b\\u000ac",
       "unknown object key"},
      // Files are named relative to assets/ and never outside it.
      {"absolute prefab path", R"({ "objects": [ { "prefab": "/etc/passwd" } ] })", "/objects/0/prefab", "absolute"},
      {"prefab path climbing out", R"({ "objects": [ { "prefab": "../outside.json" } ] })", "/objects/0/prefab",
       "climbs out"},
      {"prefab field climbing out", R"({ "objects": [ { "components": [ { "type": "TestCrate", "spawn": "prefabs/../../outside.json" } ] } ] })",
       "/objects/0/components/0/spawn", "climbs out"},
  };
  // Would be read and built if paths could leave the folder.
  std::ofstream(dir.parent_path() / "outside.json") << R"({ "name": "A" })";
  // The override case needs a prefab that loads, so that the misspelt key is the only thing wrong
  // with it.
  Write("prefabs/ov.json", R"({ "name": "A" })");
  for (const Case& c : cases) {
    std::string rel = Write("scenes/" + Unique("bad"), c.json);
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene(engine, rel, &error)) << c.what;
    EXPECT_NE(error.find(rel), std::string::npos) << c.what << ": " << error;
    if (!c.path.empty()) {
      // The colon marks the end of the path, so a message that points to something deeper does not
      // pass.
      EXPECT_NE(error.find(c.path + ":"), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find(dir.string()), std::string::npos) << c.what << ": no machine path: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    EXPECT_EQ(SceneLoader::CheckFile(rel), error) << c.what << ": the checker rejects it for the same reason";
    EXPECT_EQ(engine.Find("A"), nullptr) << c.what << ": nothing of a failed load remains";
    // Find has to miss straight after the load. The roots are counted after a frame, so that any
    // destruction waiting for the frame's end has been carried out.
    engine.Tick(1 / 30.f);
    EXPECT_EQ(engine.roots().size(), 0u) << c.what << ": nothing of a failed load remains";
    EXPECT_TRUE(engine.log.Contains(error)) << c.what;
  }
}

// The checker is given only a path, no engine. An empty string means no error. It takes prefabs as
// well as scenes: a prefab's own object is the root of its file, so the path begins at /components
// and not at /objects.
TEST_F(ContentTest, CheckFileFindsErrorsWithoutRunningComponents) {
  std::string good = Write("scenes/" + Unique("good"), R"({ "objects": [ { "components": [ { "type": "TestCrate" } ] } ] })");
  std::string bad = Write("prefabs/" + Unique("bad"), R"({ "components": [ { "type": "TestCrate", "weight": true } ] })");
  EXPECT_EQ(SceneLoader::CheckFile(good), "");
  std::string error = SceneLoader::CheckFile(bad);
  EXPECT_NE(error.find("/components/0/weight"), std::string::npos) << error;
}

// Entries are matched by type and order: the first TestCrate entry changes the prefab's first
// TestCrate, the second its second. The prefab's hits of 1 and 2 therefore stay beside the labels
// "first" and "second", and the third entry, with no partner left, becomes a new component.
TEST_F(ContentTest, AnInstanceOverridesSameTypeComponentsInOrderAndAddsTheRest) {
  std::string prefab = Write("prefabs/" + Unique("pair"), R"({ "name": "Pair",
    "components": [ { "type": "TestCrate", "hits": 1 }, { "type": "TestCrate", "hits": 2 } ] })");
  std::string scene = Write("scenes/" + Unique("s"), R"({ "objects": [ { "prefab": ")" + prefab + R"(",
    "components": [ { "type": "TestCrate", "label": "first" }, { "type": "TestCrate", "label": "second" },
                    { "type": "TestCrate", "label": "third" } ] } ] })");
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadScene(engine, scene, &error)) << error;
  auto crates = engine.Find("Pair")->GetComponents<Crate>();
  ASSERT_EQ(crates.size(), 3u);
  EXPECT_EQ(crates[0]->hits, 1);
  EXPECT_EQ(crates[0]->label, "first");
  EXPECT_EQ(crates[1]->hits, 2);
  EXPECT_EQ(crates[1]->label, "second");
  EXPECT_EQ(crates[2]->label, "third");
}

// The error belongs to the file that closes the loop. A scene that uses ping.json opens ping, then
// pong, and pong asks for ping again, so the message points into pong.json and lists the chain
// ping, pong, ping.
TEST_F(ContentTest, PrefabCyclesAndDeepNestingAreLocatedErrors) {
  Write("prefabs/self.json", R"({ "name": "A", "children": [ { "prefab": "prefabs/self.json" } ] })");
  Write("prefabs/ping.json", R"({ "name": "A", "children": [ { "prefab": "prefabs/pong.json" } ] })");
  Write("prefabs/pong.json", R"({ "name": "B", "children": [ { "prefab": "prefabs/ping.json" } ] })");
  // Every bracket opened is closed again, so this is valid JSON and only the nesting limit can
  // reject it.
  std::string deep = R"({ "objects": [ )";
  for (int i = 0; i < 20000; ++i) deep += R"({ "name": "A", "children": [ )";
  for (int i = 0; i < 20000; ++i) deep += "] }";
  deep += "] }";
  struct Case {
    const char* what;
    std::string scene;
    std::string where;   // file and JSON path of the error
    std::string reason;
  };
  const Case cases[] = {
      {"a prefab that includes itself", R"({ "objects": [ { "prefab": "prefabs/self.json" } ] })",
       "prefabs/self.json /children/0/prefab:", "prefabs/self.json -> prefabs/self.json"},
      {"two prefabs that include each other", R"({ "objects": [ { "prefab": "prefabs/ping.json" } ] })",
       "prefabs/pong.json /children/0/prefab:", "prefabs/ping.json -> prefabs/pong.json -> prefabs/ping.json"},
      {"20000 nested children", deep, "/objects/0/children/0/children/0", "nest deeper than"},
  };
  for (const Case& c : cases) {
    std::string rel = Write("scenes/" + Unique("loop"), c.scene);
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadScene(engine, rel, &error)) << c.what;
    // The message is cut to 300 characters for printing, because the path of a deeply nested
    // object can be very long.
    EXPECT_NE(error.find(c.where), std::string::npos) << c.what << ": " << error.substr(0, 300);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error.substr(0, 300);
    EXPECT_EQ(SceneLoader::CheckFile(rel), error) << c.what;
    engine.Tick(1 / 30.f);
    EXPECT_EQ(engine.roots().size(), 0u) << c.what;
  }
  // Checked directly, without a scene around it, the prefab must still notice that it leads back
  // to itself.
  EXPECT_NE(SceneLoader::CheckFile("prefabs/self.json").find("may not include itself"), std::string::npos);
  // A prefab used twice side by side is no cycle.
  Write("prefabs/leaf.json", R"({ "name": "Leaf" })");
  // Only a prefab inside itself is a cycle. Refusing any path that was seen before would wrongly
  // reject this scene.
  std::string twice = Write("scenes/" + Unique("twice"), R"({ "objects": [ { "name": "R", "children": [
    { "prefab": "prefabs/leaf.json" }, { "prefab": "prefabs/leaf.json" } ] } ] })");
  std::string error;
  EXPECT_TRUE(SceneLoader::LoadScene(engine, twice, &error)) << error;
}

// Loading the prefab gives a usable reference; the unknown type is met only when an instance is
// made. It sits on the child, so the failure lies below the prefab's root and the whole tree has
// to go, with or without a parent.
TEST_F(ContentTest, AFailedInstantiateLeavesNothingBehind) {
  TypeOf<Crate>();
  std::string bad = Write("prefabs/" + Unique("half"),
                          R"({ "name": "Half", "children": [ { "name": "Kid", "components": [ { "type": "Nope" } ] } ] })");
  PrefabRef ref{PrefabAsset::Load(bad)};
  GameObject* parent = engine.CreateGameObject("Parent");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Instantiate(ref), nullptr);
    EXPECT_EQ(Instantiate(ref, &parent->transform), nullptr);
  }
  engine.Tick(1 / 30.f);
  ASSERT_EQ(engine.roots().size(), 1u) << "only the parent is left";
  EXPECT_EQ(parent->transform.childCount(), 0);
  // Three rounds of two calls make six failures. They are counted by the text of the last line, so
  // both kinds of call must log the same message.
  EXPECT_EQ(engine.log.Count(engine.log.lines().back().text), 6u) << "each failure is logged";
}

TEST_F(ContentTest, ResourcePathsStayInsideTheirFolder) {
  struct Case {
    std::string path;
    const char* refused;  // nullptr: accepted
  };
  // The length of 19 covers 14 characters, the NUL and ".txt". Without it the string would end at
  // the NUL and equal the first, accepted case. "prefabs/.." is refused although it only leads
  // back to the folder itself.
  const Case cases[] = {
      {"prefabs/a.json", nullptr},
      {"prefabs/./a.json", nullptr},
      {"/etc/shadow", "absolute"},
      {"../outside/x.json", "climbs out"},
      {"prefabs/../../x.json", "climbs out"},
      {"prefabs/..", "climbs out"},
      {"", "empty"},
      {std::string("prefabs/a.json\0.txt", 19), "NUL"},
  };
  for (const Case& c : cases) {
    std::string why;
    auto full = Resources::Confined(dir, c.path, &why);
    if (!c.refused) {
      ASSERT_TRUE(full) << c.path << ": " << why;
      // With or without a "./" in the middle, the first step below the assets folder must be
      // prefabs.
      EXPECT_EQ(full->lexically_relative(dir).begin()->string(), "prefabs") << c.path;
    } else {
      EXPECT_FALSE(full) << c.path;
      EXPECT_NE(why.find(c.refused), std::string::npos) << c.path << ": " << why;
      // The reason can end up in a message to the user, so it must not show where the folder lies
      // on this machine.
      EXPECT_EQ(why.find(dir.string()), std::string::npos) << why;
    }
  }
  // This path leaves the folder and comes straight back into it by name. It is refused all the
  // same, since the leading ".." already climbs out.
  EXPECT_FALSE(Resources::Asset("../" + dir.filename().string() + "/prefabs/ov.json"));
}

// Finding nothing to check must not pass for finding nothing wrong, or a mistaken folder would
// look like good content.
TEST_F(ContentTest, CheckingAFolderWithoutScenesIsAnError) {
  fs::remove_all(dir / "scenes");
  auto errors = SceneLoader::CheckAllContent();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("no menu scene"), std::string::npos) << errors[0];
}
